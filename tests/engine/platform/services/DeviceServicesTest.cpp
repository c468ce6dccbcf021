/*
 * Covers the device side of the services plug-in: mail, sharing, opening addresses, package
 * checks, dialogs and message boxes. Outgoing addresses end up in a list through Application's
 * test hook, so nothing is launched and the exact text can be compared. Package checks, dialogs
 * and message boxes answer later instead, so those tests first check that nothing has arrived and
 * then step one frame.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/services/ServicesEvent.h"
#include "tests/engine/platform/services/ServicesFixture.h"

using engine::Application;
using engine::DialogAnswer;
using engine::ServicesEvent;
using nlohmann::json;

namespace {

// A window is up and Application's test hook takes every address xdg-open would get.
class DeviceServicesTest : public testing_support::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Follows the base SetUp because that resets Application.
        Application::SetHasWindow(true);
        Application::SetUrlOpenerForTests([this](const std::string& url) { opened.push_back(url); });
        Open();
    }

    std::vector<std::string> opened;
};

TEST_F(DeviceServicesTest, MailIsAMailtoAddressWithEveryPartPercentEncoded) {
    struct Case {
        const char* address;
        const char* subject;
        const char* body;
        const char* url;
    };
    // Empty parts leave out their parameter altogether. A "?" in the recipient becomes %3F, so it
    // can't begin the query early. The two UTF-8 bytes of the accented letter are encoded one by
    // one. A lone newline and a CRLF pair both become a single %0D%0A, and a line break in the
    // subject stays part of the subject instead of starting a new mail header.
    const Case cases[] = {
        {"support@example.com", "Hi", "", "mailto:support@example.com?subject=Hi"},
        {"support@example.com", "", "", "mailto:support@example.com"},
        {"a@b.c", "Hi & bye?", "100% sure=yes#1",
         "mailto:a@b.c?subject=Hi%20%26%20bye%3F&body=100%25%20sure%3Dyes%231"},
        {"a?cc=x@b.c", "s", "b", "mailto:a%3Fcc%3Dx@b.c?subject=s&body=b"},
        {"a@b.c", "Caf\xC3\xA9", "one\ntwo\r\nthree", "mailto:a@b.c?subject=Caf%C3%A9&body=one%0D%0Atwo%0D%0Athree"},
        {"a@b.c", "x\r\nBcc: evil@d.e", "", "mailto:a@b.c?subject=x%0D%0ABcc%3A%20evil%40d.e"},
    };
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_TRUE(plugin().device().SendMail(c.address, c.subject, c.body)) << c.url;
        EXPECT_EQ(opened, std::vector<std::string>{c.url});
    }
}

TEST_F(DeviceServicesTest, AShareIsAMailWithTheCaptionAsSubjectAndTheMessageAsBody) {
    EXPECT_TRUE(plugin().device().Share("My score", "I ran 2500 m! https://example.com/?a=1"));
    // A share names no recipient, so the query follows "mailto:" directly.
    EXPECT_EQ(opened,
              std::vector<std::string>{
                  "mailto:?subject=My%20score&body=I%20ran%202500%20m%21%20https%3A%2F%2Fexample.com%2F%3Fa%3D1"});
}

TEST_F(DeviceServicesTest, ShellTextTravelsOnlyAsEncodedDataAndOtherSchemesAreRefused) {
    EXPECT_TRUE(plugin().device().Share("$(touch /tmp/x)", "`id`; rm -rf ~ | cat > f"));
    ASSERT_EQ(opened.size(), 1u);
    // These characters mean something to a shell and have no place in the finished address. The
    // "&" is not in the list because it legitimately separates subject from body.
    for (char c : std::string("$()`;|> ")) {
        EXPECT_EQ(opened[0].find(c), std::string::npos) << "raw '" << c << "' in " << opened[0];
    }

    opened.clear();
    EXPECT_FALSE(plugin().device().OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(plugin().device().OpenUrl("sh -c 'id'"));
    EXPECT_TRUE(plugin().device().OpenUrl("https://example.com/game?ref=menu"));
    // The single entry also shows that the two refused addresses never reached the opener.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/game?ref=menu"});
}

TEST_F(DeviceServicesTest, APackageIsInstalledOnlyWhenListed) {
    engine::PluginOptions options;
    options.installedPackages = {"com.example.other"};
    // Package options are handed over when the plug-in is built, so it is opened again. Record has
    // to come afterwards, because Open clears the recorded events and replaces the plug-in they
    // were subscribed on.
    Open(options);
    const auto& checks = Record(std::string(ServicesEvent::PackageInstalled));
    plugin().device().CheckIsPackageInstalled("com.example.other");
    plugin().device().CheckIsPackageInstalled("com.example.missing");
    EXPECT_TRUE(checks.empty());
    NextFrame();
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0], json({{"packageName", "com.example.other"}, {"installed", true}}));
    EXPECT_EQ(checks[1], json({{"packageName", "com.example.missing"}, {"installed", false}}));
}

TEST_F(DeviceServicesTest, DialogsAreAnsweredWithTheScriptedAnswerOnTheNextFrame) {
    std::vector<DialogAnswer> answers;
    auto ask = [&] {
        // Looks up plugin() on each call, so the same lambda reaches the new plug-in after the
        // reopening below.
        plugin().device().ShowDialog("Rate us", "Do you like it?", "Yes", "No",
                                     [&answers](DialogAnswer a) { answers.push_back(a); });
    };
    ask();
    EXPECT_TRUE(answers.empty());
    NextFrame();
    EXPECT_EQ(answers, std::vector<DialogAnswer>{DialogAnswer::Yes}) << "yes by default";

    plugin().device().SetDialogAnswer(DialogAnswer::Closed);
    ask();
    engine::PluginOptions options;
    options.dialogAnswer = DialogAnswer::No;
    // Delivers the pending Closed answer while the plug-in that was asked is still open.
    NextFrame();
    // The new plug-in starts from its options: No applies, not the Closed set on the one before.
    Open(options);
    ask();
    NextFrame();
    EXPECT_EQ(answers, (std::vector<DialogAnswer>{DialogAnswer::Yes, DialogAnswer::Closed, DialogAnswer::No}));
}

TEST_F(DeviceServicesTest, AMessageBoxCompletesOnTheNextFrame) {
    int completed = 0;
    plugin().device().ShowMessage("Note", "Saved.", "Ok", [&completed] { ++completed; });
    EXPECT_EQ(completed, 0);
    NextFrame();
    EXPECT_EQ(completed, 1);
}

}  // namespace
