// The outcome of writing an image file. A write that is refused before anything is opened
// (an extension the writer does not offer, an empty picture, a source that cannot be read)
// is NotOffered; a write that was started and could not be completed (the destination cannot
// be created, the disk is full, the sync or the rename failed) is Failed. Neither touches an
// existing file at the destination.
#pragma once

namespace orv {

enum class FileWrite { Written, NotOffered, Failed };

}  // namespace orv
