// Making, re-making and releasing the page.
//
// The page owns its geometry, its layers and its planes (selection, texture, work buffers).
// Everything else sized by the page (brush buffers, undo back buffers, random arrays) is a
// page resource: its subsystem registers an allocate and a release hook, and the lifecycle
// runs them in registration order without knowing what they hold.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/last_error.h"
#include "core/page.h"

namespace orv {

struct PageParams {
    void* ownerWindow;
    int32_t width, height, maxBrushSize, reserved;
};

// Why a resource is being allocated: a new page, or the same page at a new size.
enum class PageEvent : uint8_t { Create, Resize };

struct PageResource {
    const char* name;
    // Throws on a failed allocation (the page operation then ends with its own failure);
    // a step that fails without ending the operation notes its text in the report.
    std::function<void(Page&, PageEvent, StepReport&)> allocate;
    std::function<void(Page&)> release;
};

class PageResources {
public:
    void add(PageResource r) { list_.push_back(std::move(r)); }
    const std::vector<PageResource>& all() const noexcept { return list_; }

private:
    std::vector<PageResource> list_;
};

// Each throws on a failed allocation; resources made before the failure stay, later ones
// stay null. The view returns to scale 1, zoom 1, offset 0 on create and resize.
void createImage(Page& page, ViewSettings& view, const PageResources& res, const PageParams& p, StepReport& report);
void newSize(Page& page, ViewSettings& view, const PageResources& res, const PageParams& p, StepReport& report);
void deleteImage(Page& page, const PageResources& res);

// The selection plane of a new page: every pixel selected, the selection active.
void allocateSelectionPlane(Page& page);

}  // namespace orv
