// The one process-wide engine record, assembled here and nowhere else. Each subsystem owns
// its part; the record only holds them together. Subsystem code takes the page and its own
// state as parameters; only the exported entry points (this folder) reach the process-wide
// instance through engine().
#pragma once
#include <cstdint>

#include "brush/brush_state.h"
#include "brush/image_brush.h"
#include "composite/composite_state.h"
#include "core/last_error.h"
#include "core/page.h"
#include "core/page_lifecycle.h"
#include "desktop/desktop_state.h"
#include "effects/effects_state.h"
#include "geometry/text.h"
#include "mask/mask_state.h"
#include "media/media_state.h"
#include "script/script_state.h"
#include "tablet/tablet_state.h"
#include "undo/undo_state.h"

namespace orv {

struct EngineState {
    Page page;  // geometry, layers, selection, texture, work buffers
    ViewSettings view;
    EngineSettings settings;
    MaskState mask;
    UndoState undo;
    BrushState brush;
    ImageBrushState imageBrush;  // process-wide; only its sized and turned pictures follow the page
    CompositeState composite;
    EffectsState effects;
    TabletState tablet;
    ScriptState script;
    MediaState media;
    DesktopState desktop;
    TextState text;
    LastError lastError;
    // What the page lifecycle makes and drops besides the page's own planes, in order.
    PageResources pageResources;
};

// The process-wide instance, its page resources registered on first use.
EngineState& engine() noexcept;

}  // namespace orv
