#include "media/movie.h"

#include "media/avi_recorder.h"

namespace orv {

int32_t createMovie(MediaState& m, const char* path, int32_t periodMs, MovieEnd& earlier) {
    // The earlier movie is completed rather than dropped: an unfinished file has no index.
    earlier = closeMovie(m);
    auto r = AviRecorder::open(path, periodMs);
    if (!r) return 0;
    m.movie = std::move(r);
    if (++m.movieSerial == 0) m.movieSerial = 1;
    return m.movieSerial;
}

MovieFrame writeMovieFrame(MediaState& m, const char* bitmapPath) {
    if (!m.movie) return MovieFrame::NotLoaded;
    DibFrame frame;
    if (!loadDibFrame(bitmapPath, frame)) return MovieFrame::NotLoaded;
    // The step results are the movie service's codes; what the host learns is whether the
    // recorder is still sound after them.
    m.movie->setUp(&frame, aviCodecFromEnvironment());
    m.movie->writeFrame(&frame);
    return m.movie->failed() ? MovieFrame::Refused : MovieFrame::Written;
}

MovieEnd closeMovie(MediaState& m) noexcept {
    if (!m.movie) return MovieEnd::NoMovie;
    const AviFile::Close c = m.movie->close();
    m.movie.reset();
    return c == AviFile::Close::Written ? MovieEnd::Written
           : c == AviFile::Close::Empty ? MovieEnd::Empty
                                        : MovieEnd::Failed;
}

}  // namespace orv
