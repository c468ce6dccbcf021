/*
 * Checks how dialogs and message boxes report back through OnComplete, both with a platform
 * plug-in that gives a chosen answer and with none. The fixture opens the plug-in with that
 * answer, then Ask creates a dialog, hooks its callback and runs one frame so that the answer can
 * arrive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/services/DialogAnswer.h"
#include "game/core/services/Dialog.h"
#include "game/core/services/Message.h"
#include "tests/engine/platform/services/ServicesFixture.h"

namespace {

class NativeDialogTest : public testing_support::ServicesFixture {
protected:
    void OpenAnswering(engine::DialogAnswer answer) {
        engine::PluginOptions options;
        options.dialogAnswer = answer;
        Open(options);
    }
    // The answer the caller hears, once the dialog has been answered.
    std::optional<bool> Ask() {
        // Stays empty when no callback comes, so a missing answer equals neither true nor false.
        std::optional<bool> heard;
        Orvane::Dialog::Create("Rate us", "Do you like the game?", "Yes", "Later")->OnComplete = [&heard](bool yes) {
            heard = yes;
        };
        NextFrame();
        return heard;
    }
};

TEST_F(NativeDialogTest, OnlyTheYesButtonAnswersTrue) {
    const struct {
        engine::DialogAnswer answer;
        bool yes;
    } cases[] = {{engine::DialogAnswer::Yes, true}, {engine::DialogAnswer::No, false},
                 {engine::DialogAnswer::Closed, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        OpenAnswering(c.answer);
        EXPECT_EQ(Ask(), std::optional<bool>(c.yes));
    }
}

TEST_F(NativeDialogTest, WithoutAPlugInTheDialogEndsAsClosed) { EXPECT_EQ(Ask(), std::optional<bool>(false)); }

TEST_F(NativeDialogTest, TheMessageBoxReportsItsClosingOnceEvenWithoutAPlugIn) {
    for (const bool withPlugIn : {false, true}) {
        SCOPED_TRACE(withPlugIn);
        // The pass without a plug-in must come first, as nothing closes the plug-in between
        // passes.
        if (withPlugIn) Open();
        int closed = 0;
        Orvane::Message::Create("Thanks", "Your purchase is on its way.")->OnComplete = [&closed] { ++closed; };
        EXPECT_EQ(closed, 0);
        NextFrame();
        // A second frame gives a repeated callback the chance to raise the count past 1.
        NextFrame();
        EXPECT_EQ(closed, 1);
    }
}

}  // namespace
