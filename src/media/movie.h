// The engine's current movie: the recorder the host creates, feeds bitmap files and closes.
#pragma once
#include <cstdint>

#include "media/media_state.h"

namespace orv {

// How a movie ended: none was open, its file was put in place, it had no frames (no file
// made, an older one kept), or it could not be completed (no file made, an older one kept).
enum class MovieEnd : uint8_t { NoMovie, Written, Empty, Failed };

// Opens a movie at path with period milliseconds per frame and makes it the current one. An
// earlier movie is completed first; `earlier` tells how it ended. Returns the recorder's
// non-zero handle, or 0 when the movie is refused before anything is written (a period
// below 1 ms, a path where no file can be created); then there is no current movie.
int32_t createMovie(MediaState& m, const char* path, int32_t periodMs, MovieEnd& earlier);

enum class MovieFrame : uint8_t {
    Written,    // the frame is in the movie
    NotLoaded,  // no movie, or the bitmap file could not be loaded: the movie goes on
    Refused,    // the movie failed on this frame or before (another size, a failed write)
};
// Loads the bitmap file and runs the set-up and frame steps on it.
MovieFrame writeMovieFrame(MediaState& m, const char* bitmapPath);

// Completes and forgets the current movie.
MovieEnd closeMovie(MediaState& m) noexcept;

}  // namespace orv
