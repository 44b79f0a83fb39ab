/*
 * Pins down how capsule states compare, which status text each one gives in the source language,
 * and how notices rank against each other. States and notices are plain values built by static
 * factories, so no pipeline, event loop or shared fixture is involved.
 */
#include "pipeline/JobNotice.h"
#include "pipeline/RecordingState.h"

#include <gtest/gtest.h>

using namespace murvo;

TEST(RecordingStateTest, EqualityComparesTheCaseAndItsTexts) {
    EXPECT_EQ(RecordingState::idle(), RecordingState());
    EXPECT_NE(RecordingState::error("a"), RecordingState::error("b"));
    EXPECT_EQ(RecordingState::error("a"), RecordingState::error("a"));
    EXPECT_EQ(RecordingState::prompt("t", "m", "a"), RecordingState::prompt("t", "m", "a"));
    EXPECT_NE(RecordingState::prompt("t", "m", "a"), RecordingState::prompt("t", "m", "x"));
    EXPECT_NE(RecordingState::prompt("t", "m", "a"), RecordingState::prompt("t", "x", "a"));
    EXPECT_NE(RecordingState::recording(), RecordingState::processing());
}

TEST(RecordingStateTest, StatusTextsInTheSourceLanguage) {
    // A default-constructed bundle is enough to get the source-language texts expected below.
    const LocalizationBundle source;
    EXPECT_EQ(RecordingState::idle().statusText(source), "就緒");
    EXPECT_EQ(RecordingState::recording().statusText(source), "錄音中⋯");
    EXPECT_EQ(RecordingState::typing().statusText(source), "輸入中⋯");
    EXPECT_EQ(RecordingState::processing().statusText(source), "處理中⋯");
    EXPECT_EQ(RecordingState::error("x").statusText(source), "錯誤：x");
    EXPECT_EQ(RecordingState::error("%1 50%").statusText(source), "錯誤：%1 50%") << "the message is not a pattern";
    // A prompt's status is its title alone: neither "m" nor "a" shows up, and an empty title gives
    // an empty status.
    EXPECT_EQ(RecordingState::prompt("", "m", "a").statusText(source), "");
    EXPECT_EQ(RecordingState::prompt("Title", "m", "a").statusText(source), "Title");
}

TEST(RecordingStateTest, NoticePrioritiesOrderTheKinds) {
    EXPECT_LT(JobNotice::noSpeech().priority(), JobNotice::error("e").priority());
    // Ties are part of the order: noSpeech = lowVolume < error < copyFallback = copyFallbackUnsure
    // < accessibility.
    EXPECT_EQ(JobNotice::noSpeech().priority(), JobNotice::lowVolume().priority());
    EXPECT_LT(JobNotice::error("e").priority(), JobNotice::copyFallback("t").priority());
    EXPECT_EQ(JobNotice::copyFallback("t").priority(), JobNotice::copyFallbackUnsure("t").priority());
    EXPECT_LT(JobNotice::copyFallbackUnsure("t").priority(), JobNotice::accessibility().priority());
}
