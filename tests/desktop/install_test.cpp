// cmake --install into a fresh tree: the program and the files that let a
// freedesktop desktop list it, show its icon and open .frm files with it,
// each checked by the tool that the desktop itself would read it with.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QSvgRenderer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "RunProgram.h"

namespace framlet::test {
namespace {

namespace fs = std::filesystem;

const std::string kId = FRAMLET_APP_ID;
const std::string kMimeType = "text/x-vb-form";
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The value of `key` in the [Desktop Entry] group; empty when missing.
std::string desktopValue(const std::string& entry, const std::string& key) {
    const std::string start = "\n" + key + "=";
    const size_t at = ("\n" + entry).find(start);
    if (at == std::string::npos) return "";
    const size_t from = at + start.size() - 1;
    return entry.substr(from, entry.find('\n', from) - from);
}

std::string describe(const ProgramRun& r) {
    return "exit " + std::to_string(r.exitStatus) + "\n" + r.out + r.err;
}

class InstallTest : public ::testing::Test {
protected:
    // One install for all the checks: into DESTDIR with the prefix /usr, as
    // a distribution's package build does it.
    static void SetUpTestSuite() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/framlet-install-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        top_ = pattern;
        const ProgramRun r = runProgram({CMAKE_COMMAND, "--install", FRAMLET_BUILD_DIR, "--prefix", "/usr"},
                                        RunOptions{{{"DESTDIR", (top_ / "stage").string()}}, {}});
        installed_ = r.exitStatus == 0;
        ASSERT_TRUE(installed_) << describe(r);
    }
    static void TearDownTestSuite() { fs::remove_all(top_); }
    void SetUp() override { ASSERT_TRUE(installed_); }

    static fs::path root() { return top_ / "stage" / "usr"; }
    static fs::path desktopEntry() { return root() / "share/applications" / (kId + ".desktop"); }
    static fs::path scratch(const std::string& name) { return top_ / name; }

    static inline fs::path top_;
    static inline bool installed_ = false;
};

TEST_F(InstallTest, TheTreeHoldsTheProgramAndItsDesktopFilesAndNothingElse) {
    std::set<std::string> expected = {
        "bin/framlet",
        "share/applications/" + kId + ".desktop",
        "share/metainfo/" + kId + ".metainfo.xml",
        "share/mime/packages/" + kId + ".xml",
        "share/icons/hicolor/scalable/apps/" + kId + ".svg",
        "share/licenses/framlet/LICENSE",
        "share/man/man1/framlet.1",
    };
    for (int size : kIconSizes) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        expected.insert("share/icons/hicolor/" + dir + "/apps/" + kId + ".png");
    }
    std::set<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(top_ / "stage"))
        if (!e.is_directory()) found.insert(fs::relative(e.path(), root()).string());
    EXPECT_EQ(found, expected);

    // The installed program is the real one: it runs from there and answers.
    const ProgramRun r = runProgram({(root() / "bin/framlet").string(), "--version"},
                                    RunOptions{{{"DISPLAY", std::nullopt}, {"LANG", "C"}, {"LC_ALL", std::nullopt}}, {}});
    EXPECT_EQ(r.exitStatus, 0) << describe(r);
    EXPECT_TRUE(r.out.starts_with("framlet (Framlet) " FRAMLET_VERSION "\n")) << r.out;
}

TEST_F(InstallTest, TheDesktopEntryAndTheMetainfoPassTheirValidators) {
    ASSERT_STRNE(DESKTOP_FILE_VALIDATE, "") << "desktop-file-validate missing (package desktop-file-utils)";
    ASSERT_STRNE(APPSTREAMCLI, "") << "appstreamcli missing (package appstream)";
    // Not even a hint from desktop-file-validate: it prints nothing for a clean entry.
    const ProgramRun entry = runProgram({DESKTOP_FILE_VALIDATE, desktopEntry().string()});
    EXPECT_EQ(entry.exitStatus, 0) << describe(entry);
    EXPECT_EQ(entry.out + entry.err, "");

    const std::string metainfo = (root() / "share/metainfo" / (kId + ".metainfo.xml")).string();
    const ProgramRun component = runProgram({APPSTREAMCLI, "validate", "--no-net", "--pedantic", metainfo});
    EXPECT_EQ(component.exitStatus, 0) << describe(component);
    // The whole tree: the component, the entry it launches and its icon agree.
    const ProgramRun tree = runProgram({APPSTREAMCLI, "validate-tree", "--no-net", root().string()});
    EXPECT_EQ(tree.exitStatus, 0) << describe(tree);
}

// The same validators on copies of the installed files with one fault each:
// they are seen to read the files and to fail, so a clean pass above means
// the installed files are right.
TEST_F(InstallTest, TheValidatorsRejectABrokenEntryOrComponent) {
    ASSERT_STRNE(DESKTOP_FILE_VALIDATE, "") << "desktop-file-validate missing (package desktop-file-utils)";
    ASSERT_STRNE(APPSTREAMCLI, "") << "appstreamcli missing (package appstream)";
    const fs::path metainfo = root() / "share/metainfo" / (kId + ".metainfo.xml");
    struct Case {
        fs::path installed;
        std::string from, to;
        std::string complaint;  // what the validator names
    };
    for (const Case& c : {
             Case{desktopEntry(), "Type=Application\n", "", "\"Type\""},
             Case{desktopEntry(), "Exec=framlet %f\n", "Exec=framlet %f %F\n", "\"Exec\""},
             Case{desktopEntry(), "Terminal=false\n", "Terminal=no\n", "\"Terminal\""},
             // A warning fails as an error does.
             Case{metainfo, "<control>pointing<", "<control>pointer<", "relation-control-value-invalid"},
             Case{metainfo, "CC0-1.0", "GPL-3.0-only", "metadata-license-invalid"},
             Case{metainfo, "<id>" + kId + "</id>", "<id>" + kId + " </id>", "cid-invalid-character"},
         }) {
        SCOPED_TRACE(c.installed.filename().string() + ": " + c.from);
        std::string text = readFile(c.installed);
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, c.from.size(), c.to);
        const fs::path broken = scratch("broken") / c.installed.filename();
        fs::create_directories(broken.parent_path());
        std::ofstream(broken, std::ios::binary) << text;

        const bool entry = c.installed.extension() == ".desktop";
        const ProgramRun r = entry ? runProgram({DESKTOP_FILE_VALIDATE, broken.string()})
                                   : runProgram({APPSTREAMCLI, "validate", "--no-net", "--pedantic", broken.string()});
        EXPECT_NE(r.exitStatus, 0) << describe(r);
        EXPECT_NE((r.out + r.err).find(c.complaint), std::string::npos) << describe(r);
    }
}

// The desktop's own caches, built from the installed files, send a .frm file
// to Framlet's entry, and the entry starts the installed program with it.
TEST_F(InstallTest, TheDesktopOpensFrmFilesWithTheInstalledProgram) {
    ASSERT_STRNE(UPDATE_MIME_DATABASE, "") << "update-mime-database missing (package shared-mime-info)";
    ASSERT_STRNE(UPDATE_DESKTOP_DATABASE, "") << "update-desktop-database missing (package desktop-file-utils)";
    // The caches are built in copies, so the installed tree stays as installed.
    const fs::path mime = scratch("mime"), applications = scratch("applications");
    fs::copy(root() / "share/mime", mime, fs::copy_options::recursive);
    fs::copy(root() / "share/applications", applications, fs::copy_options::recursive);

    const ProgramRun types = runProgram({UPDATE_MIME_DATABASE, mime.string()});
    ASSERT_EQ(types.exitStatus, 0) << describe(types);
    EXPECT_NE(readFile(mime / "globs2").find(":" + kMimeType + ":*.frm\n"), std::string::npos) << readFile(mime / "globs2");
    EXPECT_NE(readFile(mime / "subclasses").find(kMimeType + " text/plain\n"), std::string::npos);

    const ProgramRun handlers = runProgram({UPDATE_DESKTOP_DATABASE, applications.string()});
    ASSERT_EQ(handlers.exitStatus, 0) << describe(handlers);
    const std::string cache = readFile(applications / "mimeinfo.cache");
    EXPECT_NE(cache.find("\n" + kMimeType + "=" + kId + ".desktop;\n"), std::string::npos) << cache;

    const std::string entry = readFile(desktopEntry());
    EXPECT_EQ(desktopValue(entry, "Exec"), "framlet %f");
    EXPECT_TRUE(fs::is_regular_file(root() / "bin" / desktopValue(entry, "TryExec")));
    EXPECT_EQ(desktopValue(entry, "Icon"), kId);
}

// One licence everywhere a packager or a user looks: the installed LICENSE,
// the metadata's SPDX name and --version; and the release the metadata
// announces is this version.
TEST_F(InstallTest, TheLicenceIsMitInTheLicenceFileTheMetadataAndTheVersion) {
    const std::string licence = readFile(root() / "share/licenses/framlet/LICENSE");
    EXPECT_TRUE(licence.starts_with("MIT License\n\nCopyright (c) 2027 the Framlet authors\n")) << licence;
    EXPECT_NE(licence.find("Permission is hereby granted, free of charge"), std::string::npos);

    const std::string metainfo = readFile(root() / "share/metainfo" / (kId + ".metainfo.xml"));
    EXPECT_NE(metainfo.find("<project_license>MIT</project_license>"), std::string::npos) << metainfo;
    EXPECT_NE(metainfo.find("<metadata_license>CC0-1.0</metadata_license>"), std::string::npos);
    EXPECT_NE(metainfo.find("<release version=\"" FRAMLET_VERSION "\" date=\""), std::string::npos) << metainfo;

    const ProgramRun r = runProgram({(root() / "bin/framlet").string(), "--version"},
                                    RunOptions{{{"DISPLAY", std::nullopt}, {"LANG", "C"}, {"LC_ALL", std::nullopt}}, {}});
    EXPECT_NE(r.out.find("\nLicense MIT: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no licence is attached to them."), std::string::npos) << r.out;
}

// The manual page reads without a warning from man, belongs to this version
// and names every option that --help lists.
TEST_F(InstallTest, TheManualPageReadsCleanlyAndNamesEveryOption) {
    ASSERT_STRNE(MAN, "") << "man missing (package man-db)";
    const std::string page = (root() / "share/man/man1/framlet.1").string();
    const RunOptions plain{{{"LANG", "C.UTF-8"}, {"LC_ALL", std::nullopt}, {"MANWIDTH", "200"}}, {}};
    const ProgramRun shown = runProgram({MAN, "--warnings", "-l", page}, plain);
    EXPECT_EQ(shown.exitStatus, 0) << describe(shown);
    EXPECT_EQ(shown.err, "");
    EXPECT_NE(shown.out.find("framlet - design the outline"), std::string::npos) << shown.out;
    EXPECT_TRUE(readFile(page).starts_with(".TH FRAMLET 1 ")) << readFile(page).substr(0, 80);
    EXPECT_NE(readFile(page).find("\"Framlet " FRAMLET_VERSION "\""), std::string::npos);
    for (const char* section : {"SYNOPSIS", "OPTIONS", "KEYS", "FILES", "EXIT STATUS", "EXAMPLES"})
        EXPECT_NE(shown.out.find(std::string("\n") + section + "\n"), std::string::npos) << section;

    const ProgramRun help = runProgram({(root() / "bin/framlet").string(), "--help"},
                                       RunOptions{{{"DISPLAY", std::nullopt}, {"LANG", "C"}, {"LC_ALL", std::nullopt}}, {}});
    ASSERT_EQ(help.exitStatus, 0) << describe(help);
    int options = 0;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        // An option line, "  -h, --help  ..." or "      --trace PICTURE ...":
        // every word that starts with a dash, up to the description.
        std::istringstream words(line);
        for (std::string word; words >> word && word[0] == '-';) {
            if (word.back() == ',') word.pop_back();
            const size_t equals = word.find('=');
            if (equals != std::string::npos) word.resize(equals);
            ++options;
            EXPECT_NE(shown.out.find(word), std::string::npos) << word << " is not in the manual page";
        }
    }
    EXPECT_GE(options, 3) << help.out;
}

TEST_F(InstallTest, TheIconIsAnSvgAndPngsRenderedAtEverySize) {
    QSvgRenderer svg(QString::fromStdString((root() / "share/icons/hicolor/scalable/apps" / (kId + ".svg")).string()));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.defaultSize(), QSize(256, 256));
    for (int size : kIconSizes) {
        SCOPED_TRACE(size);
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const QString path = QString::fromStdString((root() / "share/icons/hicolor" / dir / "apps" / (kId + ".png")).string());
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), "png");
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(size, size));
        // A drawing with a shape of its own: transparent in a corner, opaque in the middle.
        EXPECT_EQ(qAlpha(image.pixel(0, size - 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
}

}  // namespace
}  // namespace framlet::test
