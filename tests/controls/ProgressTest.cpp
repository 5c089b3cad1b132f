/*
 * Tests ProgressScope, which stacks scopes on one progress window shown through a view.
 * RecordingProgress keeps the open state and every caption and text shown. The newest open scope
 * owns the window. Text set on a covered scope is held and shown only when that scope is on top
 * again. The window closes when the last scope closes.
 */
#include "controls/Progress.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/RecordingUi.h"

namespace rendo {
namespace {

using Texts = std::vector<std::string>;

// The recorded texts show that "hidden" reaches the view only after inner closes.
TEST(ProgressTest, ClosingAnInnerScopeShowsTheOuterTextsAgain) {
    test::RecordingProgress view;
    {
        ProgressScope outer("外", "接続中");
        {
            ProgressScope inner("内", "受信中");
            // The outer scope's text waits until it is on top again.
            outer.SetText("hidden");
            inner.SetText("受信中 2");
        }
        EXPECT_TRUE(view.open());
        EXPECT_EQ(view.captions().back(), "外");
        EXPECT_EQ(view.texts().back(), "hidden");
    }
    EXPECT_FALSE(view.open());
    EXPECT_EQ(view.texts(), (Texts{"接続中", "受信中", "受信中 2", "hidden"}));
}

// The destructor closes the window during unwinding, and Close does so early. Text set after Close
// is dropped.
TEST(ProgressTest, WindowClosesOnEveryWayOut) {
    test::RecordingProgress view;
    try {
        ProgressScope scope("c", "t");
        ASSERT_TRUE(view.open());
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(view.open());

    ProgressScope early("c", "t");
    early.Close();
    EXPECT_FALSE(view.open());
    // Text after closing reaches no window.
    early.SetText("late");
    EXPECT_EQ(view.texts().back(), "t");
}

// Destroying the covered outer scope first leaves inner on screen, and the window stays open until
// inner closes.
TEST(ProgressTest, ClosingOutOfOrderLeavesTheLaterScopeShown) {
    test::RecordingProgress view;
    auto outer = std::make_unique<ProgressScope>("外", "a");
    ProgressScope inner("内", "b");
    outer.reset();
    EXPECT_TRUE(view.open());
    EXPECT_EQ(view.captions().back(), "内");
    inner.Close();
    EXPECT_FALSE(view.open());
}

// CancelRequested reads the view's cancel request, and reads false once the scope is closed, even
// after a request.
TEST(ProgressTest, CancelIsReadFromTheOpenWindowOnly) {
    test::RecordingProgress view;
    ProgressScope scope("c", "t", true);
    EXPECT_FALSE(scope.CancelRequested());
    view.requestCancel();
    EXPECT_TRUE(scope.CancelRequested());
    scope.Close();
    EXPECT_FALSE(scope.CancelRequested());
}

// With no RecordingProgress alive there is no view, so every call does nothing and cancel reads
// false.
TEST(ProgressTest, WithoutAViewNothingIsShownAndNothingFails) {
    ProgressScope scope("c", "t", true);
    scope.SetText("x");
    scope.StopAnimation();
    EXPECT_FALSE(scope.CancelRequested());
}

}  // namespace
}  // namespace rendo
