// The help document shipped beside both programs: every section a lab needs
// is there, every link inside it leads somewhere, and every picture it shows
// is shipped with it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;

const fs::path kHelpFolder = fs::path(QUOVIS_SOURCE_DIR) / "docs" / "help";

std::string document() {
    return testing::readFile(kHelpFolder / "quovis-help.html");
}

// The values of every attribute `name="..."` in the text, in order.
std::vector<std::string> attributeValues(const std::string& text, const std::string& name) {
    std::vector<std::string> values;
    const std::string head = " " + name + "=\"";
    for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at)) {
        at += head.size();
        const std::size_t end = text.find('"', at);
        if (end == std::string::npos) break;
        values.push_back(text.substr(at, end - at));
        at = end;
    }
    return values;
}

TEST(HelpDocument, HasEverySection) {
    const std::string text = document();
    ASSERT_FALSE(text.empty());
    const std::vector<std::string> ids = attributeValues(text, "id");
    const std::set<std::string> present(ids.begin(), ids.end());
    // What each method shows and asks, building a task, running a session,
    // the files, the computations, the plates, the command lines and slow
    // playback.
    for (const char* section : {"methods",
                                "method-kevcqe",
                                "method-scacj",
                                "method-dsis",
                                "method-dscqs1",
                                "method-dscqs2",
                                "method-samviq",
                                "building-a-task",
                                "swap-frames",
                                "running-a-session",
                                "screening",
                                "hot-keys",
                                "result-files-and-report",
                                "result-file",
                                "report",
                                "plots",
                                "playback-log",
                                "averages-and-screening",
                                "simple-mean",
                                "kev-mean",
                                "itu-screening",
                                "colour-vision-plates",
                                "command-line-options",
                                "real-time-playback",
                                "installation"}) {
        EXPECT_TRUE(present.count(section)) << section;
    }
    EXPECT_EQ(present.size(), ids.size()) << "an id is used twice";
    EXPECT_NE(text.find("ruxplayer --check"), std::string::npos);
}

TEST(HelpDocument, EveryLinkAndPictureResolves) {
    const std::string text = document();
    const std::vector<std::string> ids = attributeValues(text, "id");
    const std::set<std::string> present(ids.begin(), ids.end());
    for (const std::string& target : attributeValues(text, "href")) {
        if (target.starts_with("#")) {
            EXPECT_TRUE(present.count(target.substr(1))) << "no section for " << target;
        } else {
            // Nothing outside the document: it must read the same offline.
            EXPECT_FALSE(target.find("://") != std::string::npos) << target;
            EXPECT_TRUE(fs::is_regular_file(kHelpFolder / target)) << target;
        }
    }
    const std::vector<std::string> pictures = attributeValues(text, "src");
    EXPECT_FALSE(pictures.empty());
    for (const std::string& picture : pictures) {
        EXPECT_EQ(picture.find("://"), std::string::npos) << picture;
        EXPECT_TRUE(fs::is_regular_file(kHelpFolder / picture)) << picture;
    }
}

// What the help says where it once said otherwise than the programs do.
// The behaviour itself is held by the programs' own tests: the tests label
// reads "0" while the list has fewer than two files (the editor window's
// start-up and removal tests), and an analysis cancelled while it runs leaves
// the swap-frame dialog's list as it was (the swap dialogs' tests).
TEST(HelpDocument, SaysWhatTheProgramsDo) {
    const std::string text = document();
    struct Claim {
        const char* said;
        const char* notSaid;
    };
    for (const Claim& claim :
         {Claim{"Its label reads <samp>0</samp> while the list holds fewer than two files",
                "<samp>undefined</samp> without files"},
          Claim{"the swap-frame dialog keeps the list it showed", "empties the list"}}) {
        EXPECT_NE(text.find(claim.said), std::string::npos) << claim.said;
        EXPECT_EQ(text.find(claim.notSaid), std::string::npos) << claim.notSaid;
    }
}

}  // namespace
}  // namespace quovis
