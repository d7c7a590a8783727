// The rows of the image-operation registry, one table per family. Each family keeps its rows
// beside its own kernels; imaging/image_ops.cpp joins the families into the one registry that
// image scripts and the effect catalogue look operations up in. A name and a script id are
// unique across all families (a test checks it).
#pragma once
#include <span>

#include "imaging/image_ops.h"

namespace orv {

std::span<const ImageOp> toneColourOps() noexcept;              // imaging/ops_tone_colour.cpp
std::span<const ImageOp> artisticEdgeReliefOps() noexcept;      // imaging/ops_artistic.cpp
std::span<const ImageOp> blurSharpenNoiseOps() noexcept;        // imaging/ops_blur_noise.cpp
std::span<const ImageOp> distortionOps() noexcept;              // imaging/ops_distortion.cpp
std::span<const ImageOp> generatorPatternTextureOps() noexcept; // imaging/ops_generators.cpp
std::span<const ImageOp> geometryDrawingOps() noexcept;         // imaging/ops_geometry.cpp

}  // namespace orv
