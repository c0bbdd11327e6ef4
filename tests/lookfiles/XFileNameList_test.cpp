// Folder listings: which names a fill keeps, their titles, and lookup by title.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StreamBytes.h"
#include "lookfiles/XFileNameList.h"

namespace {

// Collects the titles by index, so one comparison checks both the titles and their order.
std::vector<std::string> Titles(const XFileNameList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) {
        std::string title;
        list.GetName(i, title);
        out.push_back(title);
    }
    return out;
}

// Only the name matters; the three bytes just make a non-empty file.
void Touch(const TempFolder& folder, const std::string& name) { WriteWholeFile(folder.File(name), {1, 2, 3}); }

// Admits only entries whose title does not start with 'x'.
struct NoX : XFileNameList {
    // The empty check keeps title[0] from reading past an empty title.
    bool Accept(const Entry& entry) override { return entry.title.empty() || entry.title[0] != 'x'; }
};

}  // namespace

TEST(XFileNameList, FillKeepsFilesFoldersOrExtensionsAsAsked) {
    TempFolder folder;
    for (const char* name : {"a.vu5", "b.txt", ".hidden.vu5", "A.VU5", "x.vu5bak", "Night.alt.vu5", "Grade 1.5.vu5", "plain"})
        Touch(folder, name);
    std::filesystem::create_directory(folder.Path() / "c");
    std::filesystem::create_directory(folder.Path() / "Warm.old");
    std::filesystem::create_directory(folder.Path() / ".git");
    // One extension, ".vu5". The expected titles are in byte order, capitals first, and leave out
    // names that start with a dot; both "Night.alt.vu5" and "Grade 1.5.vu5" lose two short
    // endings.
    const XFileNameList::Extension vu5[] = {{{'.', 'v', 'u', '5'}}};
    struct Case {
        int count;
        std::vector<std::string> titles;
    } cases[] = {
        {0, {"A", "Grade 1", "Night", "a", "b", "plain", "x"}},
        {1, {"Grade 1", "Night", "a", "x"}},  // A.VU5 keeps its case and does not match; x.vu5bak does
        {XFileNameList::kFoldersOnly, {"Warm", "c"}},
    };
    for (const Case& c : cases) {
        XFileNameList list;
        list.Fill(folder.Path().string(), c.count, vu5);
        EXPECT_EQ(Titles(list), c.titles) << "count " << c.count;
        XFileNameList again;
        again.Fill(folder.Path().string(), c.count, vu5);
        // A second fill of the same folder must give the same order, whatever order the folder
        // iteration yields.
        EXPECT_EQ(Titles(again), Titles(list)) << "the same folder lists the same way twice";
    }
    XFileNameList list;
    list.Fill(folder.Path().string(), 1, vu5);
    std::string path;
    // Find maps a title back to its entry, and GetPath gives the full file name with every ending
    // kept.
    list.GetPath(list.Find("Night"), path);
    EXPECT_EQ(path, folder.File("Night.alt.vu5"));
    NoX filtered;
    filtered.Fill(folder.Path().string(), 1, vu5);
    EXPECT_EQ(Titles(filtered), (std::vector<std::string>{"Grade 1", "Night", "a"}));
}

TEST(XFileNameList, FindGetAndAppendFollowTheIndexRules) {
    TempFolder one, two;
    Touch(one, "Warm.vu5");
    Touch(two, "Cool.vu5");
    Touch(two, "Warm.vu5");
    XFileNameList list, more;
    list.Fill(one.Path().string(), 0, nullptr);
    more.Fill(two.Path().string(), 0, nullptr);
    // Append adds entries without removing duplicates or re-sorting, so "Warm" appears twice and
    // Find returns the first, index 0.
    list.Append(more);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"Warm", "Cool", "Warm"}));
    EXPECT_EQ(list.Find("Warm"), 0);
    EXPECT_EQ(list.Find("warm"), -1);  // letter case counts
    EXPECT_EQ(list.Find("Wa"), -1);
    XFileSpec spec("kept");
    // Index 3 is one past the last of three entries, so the spec is cleared rather than left as
    // "kept".
    list.GetSpec(3, spec);
    EXPECT_TRUE(spec.path.empty());
    std::string name = "kept";
    list.GetName(-1, name);
    EXPECT_TRUE(name.empty());
    // A missing folder empties the list instead of keeping the earlier entries.
    list.Fill((one.Path() / "missing").string(), 0, nullptr);
    EXPECT_EQ(list.Count(), 0);
}

TEST(XFileNameList, StripExtensionCutsOnlyShortDottedEnds) {
    // Three letters after the dot are cut and four stay; a leading dot or a trailing dot with
    // nothing after it is kept.
    const std::pair<std::string, std::string> cases[] = {
        {"Grade 1.5", "Grade 1"}, {"Night.alt", "Night"}, {"Look.long", "Look.long"},
        {".ab", ".ab"}, {"a.b", "a"}, {"Warm", "Warm"}, {"x.", "x."},
    };
    for (const auto& [in, out] : cases) {
        std::string title = in;
        XFileNameList::Entry::StripExtension(title);
        EXPECT_EQ(title, out) << in;
    }
}
