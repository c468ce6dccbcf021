/*
 * Checks that a posted web form is recorded instead of sent, and that the request fails later,
 * when the main thread's queue is drained. Requests are recorded globally, so the fixture clears
 * them around each test.
 */
#include "engine/platform/WebRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/MainThreadQueue.h"

namespace {

using engine::WebForm;
using engine::WebRequest;

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs work left over from earlier tests, so that the drain in the test handles just its
        // own request.
        engine::MainThreadQueue::Main().Drain();
        WebRequest::ClearRecordedForTests();
    }
    void TearDown() override { WebRequest::ClearRecordedForTests(); }
};

TEST_F(WebRequestTest, APostIsRecordedInOrderAndFailsOnTheNextDrainWithoutTheNetwork) {
    WebForm form;
    form.AddField("b", "second-added first");
    form.AddField("a", 1);
    const auto request = WebRequest::Post("https://paste.example/api", form);
    EXPECT_FALSE(request->isDone()) << "finished inside the call";

    ASSERT_EQ(WebRequest::recorded().size(), 1u);
    EXPECT_EQ(WebRequest::recorded()[0].url, "https://paste.example/api");
    using Field = WebForm::Field;
    // Fields keep the order in which they were added, not that of their names, and the number
    // arrives as text.
    EXPECT_EQ(WebRequest::recorded()[0].form.fields(),
              (std::vector<Field>{{"b", "second-added first"}, {"a", "1"}}));

    engine::MainThreadQueue::Main().Drain();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "network access is disabled");
    EXPECT_EQ(request->text(), "");
}

}  // namespace
