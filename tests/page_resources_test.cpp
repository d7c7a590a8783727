// The page lifecycle on a page of its own: resources run their hooks in registration order,
// know a new page from a re-size, and a failing resource stops the ones after it; a step
// that fails while the operation goes on reaches the last-error text through the guard.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "api/guard.h"
#include "core/page_lifecycle.h"
#include "orvcore.h"

using namespace orv;

namespace {

struct Recorder {
    std::vector<std::string> log;
    PageResource resource(const char* name, bool failAllocation = false) {
        return {name,
                [this, name, failAllocation](Page& page, PageEvent ev, StepReport&) {
                    log.push_back(std::string(name) + (ev == PageEvent::Create ? " create " : " resize ") +
                                  std::to_string(page.pageWidth));
                    if (failAllocation) throw std::bad_alloc();
                },
                [this, name](Page&) { log.push_back(std::string(name) + " release"); }};
    }
};

}  // namespace

TEST(PageResources, HooksRunInOrderAndStopAtAFailure) {
    Recorder r;
    PageResources res;
    res.add(r.resource("a"));
    res.add(r.resource("b"));
    Page page;
    ViewSettings view;
    view.viewScale = 3;
    StepReport report;

    createImage(page, view, res, {nullptr, 8, 6, 4, 0}, report);
    EXPECT_EQ(r.log, (std::vector<std::string>{"a create 8", "b create 8"}));
    EXPECT_EQ(view.viewScale, 1);
    EXPECT_EQ(report.text, nullptr);

    r.log.clear();
    newSize(page, view, res, {nullptr, 5, 6, 4, 0}, report);
    EXPECT_EQ(r.log, (std::vector<std::string>{"a release", "b release", "a resize 5", "b resize 5"}));

    r.log.clear();
    deleteImage(page, res);
    EXPECT_EQ(r.log, (std::vector<std::string>{"a release", "b release"}));

    // A resource that cannot be had ends the operation; the ones after it are not made.
    Recorder f;
    PageResources failing;
    failing.add(f.resource("first"));
    failing.add(f.resource("short", true));
    failing.add(f.resource("never"));
    EXPECT_THROW(createImage(page, view, failing, {nullptr, 4, 4, 4, 0}, report), std::bad_alloc);
    EXPECT_EQ(f.log, (std::vector<std::string>{"first create 4", "short create 4"}));
}

TEST(PageResources, PlanesFollowThePage) {
    PageResources none;
    Page page;
    ViewSettings view;
    StepReport report;
    createImage(page, view, none, {nullptr, 7, 3, 4, 0}, report);
    allocateSelectionPlane(page);
    EXPECT_EQ(page.mask.size(), 21u);
    EXPECT_EQ(page.maskActive, 1);
    page.texture.allocate(21);
    newSize(page, view, none, {nullptr, 2, 2, 4, 0}, report);
    EXPECT_FALSE(page.mask);
    EXPECT_FALSE(page.texture);
}

TEST(Guard, StepTextsFailuresAndSuccessReachTheLastErrorText) {
    ORV_SetLastError("before");
    guarded("op failed", [](StepReport&) {});  // success leaves the text alone
    EXPECT_STREQ(ORV_GetLastError(), "before");

    // A step that failed while the operation went on: the last one noted wins.
    guarded("op failed", [](StepReport& r) {
        tryStep(r, "first step", [] { throw std::bad_alloc(); });
        tryStep(r, "second step", [] { throw StepFailure("carried text"); });
    });
    EXPECT_STREQ(ORV_GetLastError(), "carried text");

    EXPECT_EQ(guarded("op failed", 7, [] () -> int { throw std::bad_alloc(); }), 7);
    EXPECT_STREQ(ORV_GetLastError(), "op failed");
    EXPECT_EQ(guarded(nullptr, 7, [] () -> int { throw std::bad_alloc(); }), 7);
    EXPECT_STREQ(ORV_GetLastError(), "op failed");  // no text of its own: nothing written
    guarded("op failed", [] { throw StepFailure("step's own"); });
    EXPECT_STREQ(ORV_GetLastError(), "step's own");
}
