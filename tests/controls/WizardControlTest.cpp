/*
 * Exercises a page wizard driven by name: pages are added in order, and the fixture hooks the four
 * callbacks so each one appends a line of text to events. The tests then drive NextClick,
 * BackClick, SetCurrentPage and RemovePage. After each call they check the current page, the
 * captions, whether Back is visible, and the exact order in which the callbacks fired. Because
 * allowNext feeds the onNextClicking answer, a test can refuse a Next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/WizardControl.h"

namespace rendo {
namespace {

// Caption of the Next button on any page but the last.
const std::string kNext = "次へ(&N) >";
// Caption the Next button takes on the last page, including a wizard of a single page.
const std::string kFinish = "完了(&F)";

// A wizard over named pages that records what it tells its owner.
class WizardFixture : public ::testing::Test {
protected:
    void Build(const std::vector<std::string>& pages) {
        for (const auto& p : pages) w.AddPage(p);
        // The first flag says whether the click is final, and the allow flag is set from allowNext
        // so a test can refuse the move by clearing it.
        w.onNextClicking = [this](bool final, bool& allow) {
            events.push_back(std::string("clicking ") + (final ? "final" : "not final"));
            allow = allowNext;
        };
        w.onNextClick = [this](bool final) {
            events.push_back(std::string("click ") + (final ? "final" : "not final"));
        };
        w.onBackClick = [this] { events.push_back("back"); };
        // Reads the name inside the callback, so the event names the page already switched to.
        w.onPageChanged = [this] { events.push_back("page " + w.CurrentPageName()); };
    }

    WizardControl w;
    std::vector<std::string> events;
    bool allowNext = true;
};

TEST_F(WizardFixture, WalksForwardAndBack) {
    Build({"page1", "page2", "page3"});
    struct Step {
        char click;  // N next, B back
        std::string page;
        std::string nextCaption;
        bool backVisible;
        std::vector<std::string> events;
    };
    // Each row is one click and what follows it: Next asks first, then changes the page, then
    // reports the click; Back reports the page change before "back". The last row shows that Back
    // on the first page stays put and still reports "back".
    const Step steps[] = {
        {'N', "page2", kNext, true, {"clicking not final", "page page2", "click not final"}},
        {'N', "page3", kFinish, true, {"clicking not final", "page page3", "click not final"}},
        // On the last page Next does not move and tells a final click.
        {'N', "page3", kFinish, true, {"clicking not final", "click final"}},
        {'B', "page2", kNext, true, {"page page2", "back"}},
        {'B', "page1", kNext, false, {"page page1", "back"}},
        {'B', "page1", kNext, false, {"back"}},
    };
    EXPECT_EQ(w.CurrentPageName(), "page1");
    EXPECT_EQ(w.NextCaption(), kNext);
    EXPECT_FALSE(w.BackVisible());
    EXPECT_EQ(w.BackCaption(), "< 戻る(&B)");
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(1, s.click) + " to " + s.page);
        events.clear();
        if (s.click == 'N') {
            // NextClick returns true whenever the move is allowed, including the final click that
            // does not move.
            EXPECT_TRUE(w.NextClick());
        } else {
            w.BackClick();
        }
        EXPECT_EQ(w.CurrentPageName(), s.page);
        EXPECT_EQ(w.NextCaption(), s.nextCaption);
        EXPECT_EQ(w.BackVisible(), s.backVisible);
        EXPECT_EQ(events, s.events);
    }
}

TEST_F(WizardFixture, SinglePageFinishesAtOnce) {
    Build({"only"});
    EXPECT_EQ(w.NextCaption(), kFinish);
    EXPECT_FALSE(w.BackVisible());
    EXPECT_TRUE(w.NextClick());
    EXPECT_EQ(events, (std::vector<std::string>{"clicking not final", "click final"}));
    EXPECT_EQ(w.CurrentPageName(), "only");
}

TEST_F(WizardFixture, RefusedNextChangesNothing) {
    Build({"page1", "page2", "page3"});
    w.NextClick();
    events.clear();
    allowNext = false;
    EXPECT_FALSE(w.NextClick());
    EXPECT_EQ(w.CurrentPageName(), "page2");
    EXPECT_EQ(w.NextCaption(), kNext);
    EXPECT_TRUE(w.BackVisible());
    EXPECT_EQ(events, std::vector<std::string>{"clicking not final"});
}

TEST_F(WizardFixture, RemovedPagesAreSkipped) {
    // The parent mode's wizard has no file page.
    Build({"page1", "page2", "page3", "page4", "page5"});
    // Starting from page3, removing page4 makes page5 the next one and also the last, hence the
    // Finish caption after one Next.
    w.SetCurrentPage("page3");
    EXPECT_TRUE(w.RemovePage("page4"));
    // A name already removed is not found again, so the second removal returns false.
    EXPECT_FALSE(w.RemovePage("page4"));
    EXPECT_EQ(w.CurrentPageName(), "page3");
    w.NextClick();
    EXPECT_EQ(w.CurrentPageName(), "page5");
    EXPECT_EQ(w.NextCaption(), kFinish);
}

TEST_F(WizardFixture, RemovingPagesAroundTheCurrentOne) {
    // Removing a page other than the current one keeps it with no event. Removing the current page
    // shows the following one ("b" gives "c"), or the one before when it was the last ("c" gives
    // "b"), and fires the page change.
    const struct {
        const char* current;
        const char* removed;
        const char* shown;
        bool changed;
    } cases[] = {
        {"b", "a", "b", false},
        {"b", "c", "b", false},
        {"b", "b", "c", true},
        {"c", "c", "b", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " less " + c.removed);
        // A fresh control drops the old callbacks, so Build must run again to hook the new one.
        w = WizardControl();
        Build({"a", "b", "c"});
        w.SetCurrentPage(c.current);
        // Drops the event that SetCurrentPage itself may have raised, so only the removal is
        // counted.
        events.clear();
        w.RemovePage(c.removed);
        EXPECT_EQ(w.CurrentPageName(), c.shown);
        EXPECT_EQ(!events.empty(), c.changed);
    }
    // The last page going makes the one before it the last.
    w = WizardControl();
    Build({"a", "b", "c"});
    w.SetCurrentPage("b");
    w.RemovePage("c");
    EXPECT_EQ(w.NextCaption(), kFinish);
    w.RemovePage("a");
    w.RemovePage("b");
    // With every page removed there is no current page: the index is -1 and the name is empty.
    EXPECT_EQ(w.CurrentIndex(), -1);
    EXPECT_EQ(w.CurrentPageName(), "");
}

TEST_F(WizardFixture, PagesAreNamedOnce) {
    Build({"a"});
    // A duplicate name is refused and an unknown name cannot be made current, so the count stays
    // at one.
    EXPECT_FALSE(w.AddPage("a"));
    EXPECT_FALSE(w.SetCurrentPage("zz"));
    EXPECT_EQ(w.PageCount(), 1);
}

TEST_F(WizardFixture, OwnerMayRemoveTheNextPageWhileAsked) {
    Build({"a", "b", "c"});
    // The hook removes "b" while it is being asked, before the move, and leaves allow untouched;
    // the wizard then steps to "c", the page that now follows "a".
    w.onNextClicking = [this](bool, bool&) { w.RemovePage("b"); };
    w.NextClick();
    EXPECT_EQ(w.CurrentPageName(), "c");
}

TEST_F(WizardFixture, HeaderAndInfoLines) {
    Build({"a", "b", "c"});
    // Captions are matched to pages by position and set after Build; infoCaptions covers only the
    // first page.
    w.headerCaptions = {"head a", "head b", "head c"};
    w.infoCaptions = {"info a"};
    EXPECT_EQ(w.HeaderText(), "head a");
    EXPECT_EQ(w.InfoText(), "info a");
    w.NextClick();
    EXPECT_EQ(w.HeaderText(), "head b");
    // No line for this page: the label keeps what it shows.
    EXPECT_EQ(w.InfoText(), std::nullopt);
}

}  // namespace
}  // namespace rendo
