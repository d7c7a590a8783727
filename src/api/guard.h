// The guard every exported entry point runs its body in. It is the only code that writes
// the last-error text: a failure (a failed allocation, any exception) sets the operation's
// fixed text, or the text a failing step carried, and the entry point returns its default
// result. A body that takes a StepReport& may note steps that failed while it went on; the
// last one noted becomes the last-error text when the body returns. Nothing is ever thrown
// to the host; success leaves the last-error text alone.
#pragma once
#include <type_traits>

#include "api/engine_record.h"
#include "core/error_texts.h"
#include "orvcore.h"

namespace orv {

namespace guard_detail {
template <class F>
decltype(auto) run(F& body, StepReport& report) {
    if constexpr (std::is_invocable_v<F&, StepReport&>) return body(report);
    else return body();
}
inline void fail(const char* errText) noexcept {
    if (errText) engine().lastError.set(errText);
}
}  // namespace guard_detail

// The host's own text (ORV_SetLastError): the one write that is not a failure.
inline void setLastErrorFromHost(const char* text) noexcept { engine().lastError.set(text); }

// errText null: the operation reports nothing on failure.
template <class R, class F>
R guarded(const char* errText, R fallback, F&& body) noexcept {
    StepReport report;
    try {
        R r = guard_detail::run(body, report);
        if (report.text) engine().lastError.set(report.text);
        return r;
    } catch (const StepFailure& f) {
        engine().lastError.set(f.text);
    } catch (...) {
        guard_detail::fail(errText);
    }
    return fallback;
}

template <class F>
void guarded(const char* errText, F&& body) noexcept {
    StepReport report;
    try {
        guard_detail::run(body, report);
        if (report.text) engine().lastError.set(report.text);
    } catch (const StepFailure& f) {
        engine().lastError.set(f.text);
    } catch (...) {
        guard_detail::fail(errText);
    }
}

}  // namespace orv
