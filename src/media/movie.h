// The engine's current movie: the recorder the host creates, feeds bitmap files and closes.
#pragma once
#include <cstdint>

#include "media/media_state.h"

namespace orv {

// Opens a movie at path with period milliseconds per frame and makes it the current one (an
// earlier movie is completed first). Returns the recorder's non-zero handle, or 0 when the
// file cannot be opened (then there is no current movie).
int32_t createMovie(MediaState& m, const char* path, int32_t periodMs);
// Loads the bitmap file and runs the set-up and frame steps on it. 1 when the file could be
// loaded (whether or not the frame was written); 0 when it could not, or there is no movie.
int32_t writeMovieFrame(MediaState& m, const char* bitmapPath);
// Completes and forgets the current movie; nothing without one.
void closeMovie(MediaState& m) noexcept;

}  // namespace orv
