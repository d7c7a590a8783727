#include "media/movie.h"

#include "media/avi_recorder.h"

namespace orv {

int32_t createMovie(MediaState& m, const char* path, int32_t periodMs) {
    // The earlier movie is completed rather than dropped: an unfinished file has no index.
    closeMovie(m);
    auto r = AviRecorder::open(path, periodMs);
    if (!r) return 0;
    m.movie = std::move(r);
    if (++m.movieSerial == 0) m.movieSerial = 1;
    return m.movieSerial;
}

int32_t writeMovieFrame(MediaState& m, const char* bitmapPath) {
    if (!m.movie) return 0;
    DibFrame frame;
    if (!loadDibFrame(bitmapPath, frame)) return 0;
    // Neither step result reaches the host; a failed step leaves the recorder failed.
    m.movie->setUp(&frame, aviCodecFromEnvironment());
    m.movie->writeFrame(&frame);
    return 1;
}

void closeMovie(MediaState& m) noexcept {
    if (!m.movie) return;
    m.movie->close();
    m.movie.reset();
}

}  // namespace orv
