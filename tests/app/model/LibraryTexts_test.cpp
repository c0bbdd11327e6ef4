// The look and tool libraries' messages are in the catalogue, in English as the libraries word them
// and in German.
#include <gtest/gtest.h>

#include <string>

#include "app/model/TextCatalog.h"
#include "lookfiles/CustomToolList.h"
#include "lookfiles/UserFileName.h"

// Pairs each key with the English wording its library returns, for every UserNameProblem value and
// the three CustomToolList failures, plus two look messages written out here.
TEST(LibraryTexts, EveryRefusalAndFailureHasBothLanguages) {
    const TextCatalog english("en"), german("de");
    std::vector<std::pair<std::string, std::string>> texts;
    for (UserNameProblem p : {UserNameProblem::kEmpty, UserNameProblem::kSeparator, UserNameProblem::kDots,
                              UserNameProblem::kControl, UserNameProblem::kTooLong})
        texts.emplace_back(UserNameProblemKey(p), UserNameProblemText(p));
    using F = CustomToolList::Failure;
    for (F f : {F::kBadName, F::kExists, F::kWriteFailed}) texts.emplace_back(CustomToolList::FailureKey(f), CustomToolList::FailureText(f));
    texts.emplace_back("look.save.failed", "Sorry, an error occurred while attempting to save the file.");
    texts.emplace_back("look.replace", "There is already a custom look named \"%s\". Do you want to replace it?");
    for (const auto& [key, text] : texts) {
        // Lookup returns this fallback pointer itself when a key is missing, so comparing pointers
        // separates a missing German entry from a found one.
        const char* fallback = "missing";
        EXPECT_EQ(std::string(english.Lookup(key.c_str(), fallback)), text) << key;
        const char* de = german.Lookup(key.c_str(), fallback);
        EXPECT_NE(de, fallback) << key;
        // A German text equal to the English one counts as untranslated.
        EXPECT_NE(std::string(de), text) << key;
    }
}
