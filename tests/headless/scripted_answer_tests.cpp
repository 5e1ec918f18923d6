// The headless backend's scripted answers to questions and picture lists:
// taken in order, recorded as asked, and a cancel when none is left.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "toolkit/headless/headless_control.h"
#include "toolkit/toolkit.h"

namespace {

// The pictures differ in width, 2 against 3, and in colour, so a recorded list shows which entry
// is which.
std::vector<tk::PictureEntry> twoEntries() {
    return {{"older", Raster(2, 2, pixelOf(rgb(1, 2, 3)))}, {"newer", Raster(3, 1, pixelOf(rgb(4, 5, 6)))}};
}

TEST(ScriptedAnswers, QuestionsTakeTheirAnswersInOrderAndNoneLeftIsNo) {
    headless::reset();
    headless::answerQuestion(true);
    headless::answerQuestion(false);
    // A braced list is evaluated from left to right, so the boxes are asked in the order A, B, C.
    // Two answers are scripted, and the third question finds none and gives false.
    const std::vector<bool> answers = {tk::questionBox("A", "one?"), tk::questionBox("B", "two?"),
                                       tk::questionBox("C", "three?")};
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
    const std::vector<headless::Message> asked = {{"A", "one?"}, {"B", "two?"}, {"C", "three?"}};
    EXPECT_EQ(headless::questions(), asked);
    EXPECT_TRUE(headless::messages().empty());
}

TEST(ScriptedAnswers, PictureListsTakeTheirAnswersInOrder) {
    struct Case {
        std::optional<std::size_t> scripted;
        std::optional<std::size_t> chosen;
    };
    // With two entries in the list, index 2 names none of them and comes back as a cancel, just as
    // a scripted nullopt does.
    const std::vector<Case> cases = {{0, 0}, {1, 1}, {std::nullopt, std::nullopt}, {2, std::nullopt}};
    headless::reset();
    for (const Case& c : cases) headless::answerPictureList(c.scripted);
    const std::vector<tk::PictureEntry> entries = twoEntries();
    for (const Case& c : cases) EXPECT_EQ(tk::pictureListDialog("Title", "Label", entries), c.chosen);
    EXPECT_EQ(tk::pictureListDialog("Title", "Label", entries), std::nullopt) << "no answer left";

    const auto& calls = headless::pictureListCalls();
    // The call that found no answer left is recorded too, hence one more than the cases. The
    // assertion stops the test before calls[0] is read from a list that is too short.
    ASSERT_EQ(calls.size(), cases.size() + 1);
    EXPECT_EQ(calls[0].title, "Title");
    EXPECT_EQ(calls[0].label, "Label");
    ASSERT_EQ(calls[0].entries.size(), 2u);
    EXPECT_EQ(calls[0].entries[1].text, "newer");
    EXPECT_EQ(calls[0].entries[1].picture.width, 3);
    EXPECT_EQ(calls[0].entries[1].picture.pixels, entries[1].picture.pixels);
}

TEST(ScriptedAnswers, ClearingTheAnswersCancelsWhatWasScripted) {
    headless::reset();
    headless::answerQuestion(true);
    headless::answerPictureList(1);
    // Both answers dropped here would show if they were kept: the question would give true and the
    // list index 1.
    headless::clearDialogAnswers();
    EXPECT_FALSE(tk::questionBox("A", "one?"));
    EXPECT_EQ(tk::pictureListDialog("T", "", twoEntries()), std::nullopt);
}

}  // namespace
