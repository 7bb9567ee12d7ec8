#include "source/MinisignKeys.h"
#include "startup/SourceRun.h"

#include "update/install/LocalUpdate.h"
#include "update/startup/RunJournal.h"
#include "update/startup/SelfUpdate.h"
#include "update/startup/UpdaterSettings.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Kind = SourceKind;

std::string KindName(Kind kind)
{
    return kind == Kind::Http ? "Http" : "Folder";
}

const MessageBoxText ExtractionError = {"Eroare", MessageIcon::Error, MessageButtons::Ok, "Eroare extractare !"};

// What a forger or a damaged transfer makes of one file of a source signed by key "a".
enum class Forgery { ChangedByOneByte, SignedByAnotherKey, Unsigned };

std::string ForgeryName(Forgery forgery)
{
    switch (forgery) {
    case Forgery::ChangedByOneByte:
        return "ChangedByOneByte";
    case Forgery::SignedByAnotherKey:
        return "SignedByAnotherKey";
    case Forgery::Unsigned:
        return "Unsigned";
    }
    return "?";
}

Kind KindOf(Kind kind)
{
    return kind;
}

template <typename... Rest>
Kind KindOf(const std::tuple<Kind, Rest...>& param)
{
    return std::get<Kind>(param);
}

// A source signed by key "a", the key of "App.ini"; each test runs against a folder and a
// web server.
template <typename Param>
class SignedSource : public SourceRun, public testing::WithParamInterface<Param> {
protected:
    SignedSource() : SourceRun(KindOf(this->GetParam())) {}

    void SetUp() override
    {
        if (!Keys().Available())
            GTEST_SKIP() << "minisign is not installed, or made no key pair";
        if (kind == Kind::Http) {
            ASSERT_TRUE(server) << "no test server could be had";
        }
        WriteSourceSettings(Keys().KeyLine("a"));
    }

    void Forge(Forgery forgery, const std::string& file)
    {
        switch (forgery) {
        case Forgery::ChangedByOneByte: {
            std::string bytes = Read(source / file);
            bytes[bytes.size() / 2] ^= 1;
            Publish(file, bytes);
            break;
        }
        case Forgery::SignedByAnotherKey:
            PublishSignature(file, "b");
            break;
        case Forgery::Unsigned:
            Withdraw(file + ".minisig");
            break;
        }
    }

    void ExpectNoSignatureLeft() { EXPECT_EQ(ProgramFilesEndingIn(".minisig"), std::vector<std::string> {}); }
};

auto SourceKinds = testing::Values(Kind::Folder, Kind::Http);
auto Forgeries = testing::Values(Forgery::ChangedByOneByte, Forgery::SignedByAnotherKey, Forgery::Unsigned);

std::string KindAndForgeryName(const testing::TestParamInfo<std::tuple<Kind, Forgery>>& info)
{
    return KindName(std::get<Kind>(info.param)) + ForgeryName(std::get<Forgery>(info.param));
}

class AcceptedSources : public SignedSource<std::tuple<Kind, SignedForm>> {};

TEST_P(AcceptedSources, AreInstalledWithNoSignatureLeftBehind)
{
    SignedForm form = std::get<SignedForm>(GetParam());
    PublishUpdates({1});
    PublishSignature("index.dat", "a", form);
    PublishSignature("1.upd", "a", form);

    ASSERT_TRUE(StartAndUpdate());

    EXPECT_EQ(Read(program / "1.upd.txt"), "from 1.upd");
    EXPECT_EQ(Read(program / "localupdate.dat"), Read(source / "index.dat"));
    EXPECT_EQ(view.messages.back().text, "Update complet !");
    for (const std::string& line : DebugLines())
        EXPECT_FALSE(line.starts_with("Semnatura invalida") || line == "Actualizari nesemnate") << line;
    ExpectNoSignatureLeft();
}

INSTANTIATE_TEST_SUITE_P(Sources, AcceptedSources,
                         testing::Combine(SourceKinds, testing::Values(SignedForm::Legacy, SignedForm::PreHashed)),
                         [](const auto& info) {
                             return KindName(std::get<Kind>(info.param))
                                 + (std::get<SignedForm>(info.param) == SignedForm::Legacy ? "Legacy" : "PreHashed");
                         });

class ListForgeries : public SignedSource<std::tuple<Kind, Forgery>> {};

TEST_P(ListForgeries, OfferNothing)
{
    PublishUpdates({1}, "a");
    Forge(std::get<Forgery>(GetParam()), "index.dat");

    ASSERT_TRUE(Start());

    EXPECT_EQ(view.ListCount(Element::lstUpdate), 0);
    EXPECT_FALSE(view.IsVisible(Element::Form1));
    EXPECT_TRUE(Logged("Semnatura invalida: index.dat"));
    EXPECT_FALSE(fs::exists(program / "index.dat"));
    ExpectNoSignatureLeft();
}

INSTANTIATE_TEST_SUITE_P(Sources, ListForgeries, testing::Combine(SourceKinds, Forgeries), KindAndForgeryName);

class PackageForgeries : public SignedSource<std::tuple<Kind, Forgery>> {};

TEST_P(PackageForgeries, AreNotInstalledAndAreOfferedAgain)
{
    PublishUpdates({1}, "a");
    Forge(std::get<Forgery>(GetParam()), "1.upd");

    ASSERT_TRUE(StartAndUpdate());

    EXPECT_TRUE(Logged("Semnatura invalida: 1.upd"));
    EXPECT_EQ(view.messages.back(), ExtractionError);
    EXPECT_FALSE(fs::exists(program / "1.upd.txt"));
    EXPECT_FALSE(fs::exists(program / "1.upd"));
    EXPECT_EQ(Read(program / "localupdate.dat"), "0|0|0|0|0|0\r\n");
    ExpectNoSignatureLeft();

    NewProcess();
    EXPECT_FALSE(Start());
    EXPECT_EQ(view.ListLines(Element::lstUpdate), std::vector<std::string> {"1"});
}

INSTANTIATE_TEST_SUITE_P(Sources, PackageForgeries, testing::Combine(SourceKinds, Forgeries), KindAndForgeryName);

class Substitutions : public SignedSource<Kind> {};

// The signature is sound, but names another file: a package cannot stand in for another.
TEST_P(Substitutions, OfASignedPackageUnderAnotherPackagesNameAreRefused)
{
    PublishUpdates({1, 2}, "a");
    Publish("1.upd", Read(source / "2.upd"));
    Publish("1.upd.minisig", Read(source / "2.upd.minisig"));

    ASSERT_TRUE(StartAndUpdate());

    EXPECT_TRUE(Logged("Semnatura invalida: 1.upd"));
    EXPECT_EQ(view.messages.back(), ExtractionError);
    EXPECT_FALSE(fs::exists(program / "2.upd.txt"));
    EXPECT_EQ(Read(program / "localupdate.dat"), "0|0|0|0|0|0\r\n");
    ExpectNoSignatureLeft();
}

INSTANTIATE_TEST_SUITE_P(Sources, Substitutions, SourceKinds, [](const auto& info) { return KindName(info.param); });

// A list signed after another, each by its trusted comment.
struct ListAfterList {
    const char* name;
    const char* first;
    const char* second;
    bool secondTaken;
};

class ListTimestamps : public SignedSource<std::tuple<Kind, ListAfterList>> {};

// A server, or someone between it and the till, cannot hold a till on a list it has seen
// replaced by a newer one.
TEST_P(ListTimestamps, NeverGoBack)
{
    const ListAfterList& lists = std::get<ListAfterList>(GetParam());
    PublishUpdates({1}, "a");
    PublishSignature("index.dat", "a", SignedForm::PreHashed, lists.first);
    ASSERT_FALSE(Start());
    ASSERT_EQ(view.ListLines(Element::lstUpdate), std::vector<std::string> {"1"});

    NewProcess();
    PublishUpdates({1, 2}, "a");
    PublishSignature("index.dat", "a", SignedForm::PreHashed, lists.second);
    Start();

    if (lists.secondTaken) {
        EXPECT_EQ(view.ListLines(Element::lstUpdate), (std::vector<std::string> {"1", "2"}));
    } else {
        EXPECT_TRUE(Logged("Semnatura invalida: index.dat"));
        EXPECT_EQ(view.ListCount(Element::lstUpdate), 0);
        EXPECT_FALSE(fs::exists(program / "index.dat"));
    }
    ExpectNoSignatureLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ListTimestamps,
    testing::Combine(
        SourceKinds,
        testing::Values(
            ListAfterList {"Older", "timestamp:1700000200\tfile:index.dat", "timestamp:1700000100\tfile:index.dat", false},
            ListAfterList {"Equal", "timestamp:1700000200\tfile:index.dat", "timestamp:1700000200\tfile:index.dat", true},
            ListAfterList {"Newer", "timestamp:1700000100\tfile:index.dat\thashed",
                           "timestamp:1700000200\tfile:index.dat\thashed", true},
            ListAfterList {"WithoutTimestamp", "timestamp:1700000200\tfile:index.dat", "file:index.dat", true},
            ListAfterList {"FreeComment", "timestamp:1700000200", "signed by the shop", true})),
    [](const auto& info) {
        return KindName(std::get<Kind>(info.param)) + std::get<ListAfterList>(info.param).name;
    });

class ListTimeKept : public SignedSource<Kind> {};

// A list is taken only with its time kept, or an older one could follow it.
TEST_P(ListTimeKept, OrTheListIsNotTaken)
{
    PublishUpdates({1}, "a");
    PublishSignature("index.dat", "a", SignedForm::PreHashed, "timestamp:1700000000\tfile:index.dat");
    fs::create_directory(program / "index.timestamp");
    testing::internal::CaptureStderr();

    std::optional<ProcessStopped> stopped = Start();

    std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(Logged("Semnatura invalida: index.dat"));
    EXPECT_NE(errors.find("the time it was signed at cannot be kept in " + TextOf(program / "index.timestamp")),
              std::string::npos)
        << errors;
    EXPECT_EQ(view.ListCount(Element::lstUpdate), 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, ListTimeKept, SourceKinds, [](const auto& info) { return KindName(info.param); });

// A run killed while it installed is run again from the list its journal keeps.
struct KilledRunList {
    const char* name;
    const char* added; // to the list the journal keeps, after it was signed
    bool reupdate;     // the till's own list, which the journal keeps without a signature
    bool taken;
};

class KilledRunLists : public SignedSource<std::tuple<Kind, KilledRunList>> {};

TEST_P(KilledRunLists, AreCheckedAgainBeforeUse)
{
    const KilledRunList& list = std::get<KilledRunList>(GetParam());
    PublishUpdates({1, 2}, "a");
    Publish("index.dat", "1|01.02.2024|1.upd|Update 1||\r\n");
    PublishSignature("index.dat", "a");
    RunJournal killed;
    killed.serverListBytes = Read(source / "index.dat") + list.added;
    killed.reupdate = list.reupdate;
    if (list.reupdate)
        std::ofstream(program / "localupdate.bak", std::ios::binary) << killed.serverListBytes;
    else
        killed.serverListSignature = Read(source / "index.dat.minisig");
    WriteRunJournal(RunJournalFile(program), killed);

    ASSERT_TRUE(Start());

    if (list.taken) {
        EXPECT_EQ(Read(program / "1.upd.txt"), "from 1.upd");
        EXPECT_EQ(Read(program / "localupdate.dat"), killed.serverListBytes);
    } else {
        EXPECT_TRUE(Logged("Semnatura invalida: index.dat"));
        EXPECT_FALSE(fs::exists(program / "1.upd.txt"));
        EXPECT_FALSE(fs::exists(program / "2.upd.txt"));
        EXPECT_EQ(Read(program / "localupdate.dat"), "0|0|0|0|0|0\r\n");
    }
    ExpectNoSignatureLeft();
}

INSTANTIATE_TEST_SUITE_P(Sources, KilledRunLists,
                         testing::Combine(SourceKinds,
                                          testing::Values(KilledRunList {"AsSigned", "", false, true},
                                                          KilledRunList {"Altered", "2|01.02.2024|2.upd|Update 2||\r\n",
                                                                         false, false},
                                                          KilledRunList {"ReUpdate", "", true, true})),
                         [](const auto& info) {
                             return KindName(std::get<Kind>(info.param)) + std::get<KilledRunList>(info.param).name;
                         });

class RevisedPackageForgeries : public SignedSource<std::tuple<Kind, Forgery>> {};

TEST_P(RevisedPackageForgeries, AreNotReinstalled)
{
    PublishUpdates({1}, "a");
    Publish("index.dat", "1|01.02.2024|1.upd|Update 1||2\r\n");
    PublishSignature("index.dat", "a");
    Forge(std::get<Forgery>(GetParam()), "1.upd");
    std::string installed = "1|01.02.2024|1.upd|Update 1||\r\n";
    std::ofstream(program / "localupdate.dat", std::ios::binary) << installed;
    view.answers = {MessageAnswer::Yes};

    ASSERT_TRUE(Start());

    EXPECT_TRUE(Logged("Semnatura invalida: 1.upd"));
    EXPECT_FALSE(fs::exists(program / "1.upd.txt"));
    EXPECT_EQ(Read(program / "localupdate.dat"), installed);
    ExpectNoSignatureLeft();
}

INSTANTIATE_TEST_SUITE_P(Sources, RevisedPackageForgeries, testing::Combine(SourceKinds, Forgeries), KindAndForgeryName);

class SelfUpdates : public SignedSource<std::tuple<Kind, std::optional<Forgery>>> {
protected:
    void SetUp() override
    {
        SignedSource::SetUp();
        ReadSourceSettings(updater);
        updater.state.SourceIsFolder = kind == Kind::Folder;
    }
};

TEST_P(SelfUpdates, StartOnlyAVerifiedArchive)
{
    Publish("updatever.dat", "[Update]\r\nVersion=2.0.0.0\r\n");
    PublishSignature("updatever.dat", "a");
    WriteVersionedProgram(root / "Update_New.exe", {2, 0, 0, 0});
    fs::path archive = root / "update_new.zip";
    WritePackage(archive, {{"Update_New.exe", Read(root / "Update_New.exe")}});
    Publish("update_new.zip", Read(archive));
    PublishSignature("update_new.zip", "a");
    std::optional<Forgery> forgery = std::get<std::optional<Forgery>>(GetParam());
    if (forgery)
        Forge(*forgery, "update_new.zip");

    std::optional<ProcessStopped> stopped = Run([this] { SelfUpdate(updater); });

    EXPECT_EQ(stopped.has_value(), !forgery);
    if (forgery) {
        EXPECT_TRUE(Logged("Semnatura invalida: update_new.zip"));
        EXPECT_TRUE(processes.started.empty());
        EXPECT_FALSE(fs::exists(program / "Update_New.exe"));
        EXPECT_FALSE(fs::exists(program / "update_new.zip"));
    } else {
        EXPECT_EQ(processes.started, std::vector<fs::path> {program / "Update_New.exe"});
    }
    ExpectNoSignatureLeft();
}

INSTANTIATE_TEST_SUITE_P(Sources, SelfUpdates,
                         testing::Combine(SourceKinds, testing::Values(std::optional<Forgery> {}, Forgery::ChangedByOneByte,
                                                                       Forgery::SignedByAnotherKey, Forgery::Unsigned)),
                         [](const auto& info) {
                             std::optional<Forgery> forgery = std::get<1>(info.param);
                             return KindName(std::get<Kind>(info.param)) + (forgery ? ForgeryName(*forgery) : "Verified");
                         });

class KeySettings : public SignedSource<Kind> {};

TEST_P(KeySettings, UnsignedSourceIsTakenAsBeforeWhenNoKeyIsSet)
{
    WriteSourceSettings(std::nullopt);
    PublishUpdates({1});

    ASSERT_TRUE(StartAndUpdate());

    EXPECT_EQ(Read(program / "1.upd.txt"), "from 1.upd");
    std::vector<std::string> lines = DebugLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Actualizari nesemnate"), 1);
}

TEST_P(KeySettings, MalformedKeyTrustsNothing)
{
    WriteSourceSettings("RWQnot-a-key");
    PublishUpdates({1}, "a");
    testing::internal::CaptureStderr();

    std::optional<ProcessStopped> stopped = Start();

    std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(DebugLines(), std::vector<std::string> {"Cheie publica invalida"});
    EXPECT_NE(errors.find("Cheie publica invalida"), std::string::npos) << errors;
    EXPECT_EQ(view.ListCount(Element::lstUpdate), 0);
    EXPECT_FALSE(fs::exists(program / "updatever.dat"));
    if (server) {
        for (const HttpServerFolder::Request& request : server->Requests())
            EXPECT_EQ(request.target, "/CheckInternet.txt");
    }
}

TEST_P(KeySettings, MalformedKeyLeavesAKilledRunToBeFinishedLater)
{
    WriteSourceSettings("RWQnot-a-key");
    PublishUpdates({1}, "a");
    RunJournal killed;
    killed.serverListBytes = Read(source / "index.dat");
    WriteRunJournal(RunJournalFile(program), killed);
    testing::internal::CaptureStderr();

    std::optional<ProcessStopped> stopped = Start();

    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(view.ListCount(Element::lstUpdate), 0);
    EXPECT_TRUE(fs::exists(RunJournalFile(program)));
}

INSTANTIATE_TEST_SUITE_P(Sources, KeySettings, SourceKinds, [](const auto& info) { return KindName(info.param); });

class LocalFolder : public SignedSource<Kind> {};

TEST_P(LocalFolder, ListMustBeSignedToo)
{
    PublishUpdates({1}, "a");
    fs::path stick = root / "stick";
    fs::copy(source, stick);
    ReadSourceSettings(updater);
    view.folders = {stick.string(), stick.string()};

    ASSERT_FALSE(Run([this] { LocalUpdateChosen(*installation, true); }));
    EXPECT_EQ(view.ListLines(Element::lstUpdate), std::vector<std::string> {"1"});

    std::ofstream(stick / "index.dat", std::ios::binary | std::ios::app) << "2|01.02.2024|2.upd|Update 2||\r\n";
    ASSERT_TRUE(Run([this] { LocalUpdateChosen(*installation, true); }));
    EXPECT_TRUE(Logged("Semnatura invalida: index.dat"));
    EXPECT_EQ(view.ListCount(Element::lstUpdate), 0);
    ExpectNoSignatureLeft();
}

INSTANTIATE_TEST_SUITE_P(Sources, LocalFolder, testing::Values(Kind::Folder),
                         [](const auto& info) { return KindName(info.param); });

} // namespace
