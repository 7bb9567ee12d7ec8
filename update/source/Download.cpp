#include "update/source/Download.h"

#include "update/source/ResumedAnswer.h"

#include "platform/EventPump.h"
#include "platform/FileOps.h"
#include "platform/HttpGet.h"
#include "platform/PathText.h"
#include "update/source/BodyPieces.h"
#include "update/source/PartialDownload.h"
#include "update/source/TargetFile.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Round half to even, as the progress has always been shown.
int Percent(std::int64_t size, std::int64_t read)
{
    return static_cast<int>(std::nearbyint(100.0 / static_cast<double>(size) * static_cast<double>(read)));
}

// Takes a body piece by piece into the file its answer goes to, handling events and showing
// the progress of the whole file after each piece.
class PieceWriter : public ResponseReceiver {
public:
    explicit PieceWriter(const std::function<void(int)>& showProgress)
        : showProgress_(showProgress), pieces_([this](std::string_view piece) { return Take(piece); })
    {
    }

    bool Begin(const ResponseHead& head) final
    {
        std::optional<Placement> placement = Place(head);
        if (!placement)
            return false;
        file_ = placement->file;
        read_ = placement->held;
        size_ = placement->wholeSize;
        return true;
    }
    bool Receive(std::string_view bytes) final { return pieces_.Add(bytes); }
    // The last piece; a failed write shows in the file.
    void Finish() { pieces_.Finish(); }

protected:
    // Where an answer's body goes, how many bytes of the whole file are there already, and
    // the size of the whole file (-1 when unknown).
    struct Placement {
        TargetFile* file = nullptr;
        std::int64_t held = 0;
        std::int64_t wholeSize = -1;
    };
    // Nothing refuses the answer.
    virtual std::optional<Placement> Place(const ResponseHead& head) = 0;

private:
    bool Take(std::string_view piece)
    {
        PumpEvents();
        read_ += static_cast<std::int64_t>(piece.size());
        if (size_ > 0 && showProgress_)
            showProgress_(Percent(size_, read_));
        return file_->Append(piece);
    }

    const std::function<void(int)>& showProgress_;
    BodyPieces pieces_;
    TargetFile* file_ = nullptr;
    std::int64_t size_ = -1;
    std::int64_t read_ = 0;
};

// A file fetched whole: the body goes into the target.
class WholeFileWriter : public PieceWriter {
public:
    WholeFileWriter(TargetFile& file, const std::function<void(int)>& showProgress)
        : PieceWriter(showProgress), file_(file)
    {
    }

private:
    std::optional<Placement> Place(const ResponseHead& head) override { return Placement {&file_, 0, head.announcedSize}; }

    TargetFile& file_;
};

std::string WithoutBlanks(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string CannotWrite(const fs::path& file)
{
    return "Cannot write " + TextOfPath(file);
}

DownloadResult Fetch(const std::string& url, const std::filesystem::path& target, const DownloadSettings& settings,
                     const std::vector<std::string>& headers, const std::function<void(int)>& showProgress)
{
    TargetFile file(target);
    if (!file.Opened())
        return {false, CannotWrite(target)};
    WholeFileWriter writer(file, showProgress);
    HttpOutcome outcome = HttpGet(WithoutBlanks(url), headers, settings, writer);
    if (outcome.completed)
        writer.Finish();
    bool written = file.Finish();
    if (outcome.completed && written)
        return {true, ""};
    file.Empty();
    return {false, written ? outcome.reason : CannotWrite(target)};
}

std::optional<Resumption> ResumptionOf(const fs::path& package, const std::string& url)
{
    std::optional<PartialDownload> partial = ReadPartialDownload(package);
    std::error_code error;
    auto held = static_cast<std::int64_t>(fs::file_size(PartialBodyFile(package), error));
    if (!partial || error || partial->url != url || held <= 0 || held >= partial->totalSize
        || ResumeValidator(*partial).empty())
        return std::nullopt;
    return Resumption {*partial, held};
}

// A package's body goes into its kept bytes: after them when the answer is their rest, else
// in their place, from the first byte, described anew.
class PackageWriter : public PieceWriter {
public:
    PackageWriter(const fs::path& package, const std::string& url, const std::optional<Resumption>& resumption,
                  const std::function<void(int)>& showProgress)
        : PieceWriter(showProgress), package_(package), url_(url), resumption_(resumption),
          resumable_(resumption.has_value())
    {
    }

    // A partial answer that is not the rest of the kept bytes was refused.
    bool StartsOver() const { return startsOver_; }
    // What is kept can be asked for the rest of.
    bool Resumable() const { return resumable_; }
    bool DescriptionFailed() const { return descriptionFailed_; }

    // Closes the kept bytes; false when a write failed.
    bool Close() { return !file_ || file_->Finish(); }

    // Why the bytes kept are not the whole package announced; empty when they are.
    std::string Shortfall() const
    {
        std::error_code error;
        auto size = static_cast<std::int64_t>(fs::file_size(PartialBodyFile(package_), error));
        if (wholeSize_ < 0 || (!error && size == wholeSize_))
            return {};
        return "the package arrived with " + std::to_string(size) + " bytes, not " + std::to_string(wholeSize_);
    }

private:
    std::optional<Placement> Place(const ResponseHead& head) override
    {
        if (resumption_ && head.status == 206) {
            startsOver_ = !IsTheRest(head, *resumption_);
            if (startsOver_)
                return std::nullopt;
            file_.emplace(PartialBodyFile(package_), TargetFile::Opening::Appending);
            wholeSize_ = resumption_->partial.totalSize;
            return Placement {&*file_, resumption_->held, wholeSize_};
        }
        // The old bytes go before the description of the new ones is written.
        DeletePartialDownload(package_);
        PartialDownload partial {url_, head.announcedSize, head.etag, head.lastModified};
        if (!WritePartialDownload(package_, partial)) {
            descriptionFailed_ = true;
            return std::nullopt;
        }
        resumable_ = head.announcedSize > 0 && !ResumeValidator(partial).empty();
        file_.emplace(PartialBodyFile(package_));
        wholeSize_ = head.announcedSize;
        return Placement {&*file_, 0, wholeSize_};
    }

    fs::path package_;
    std::string url_;
    const std::optional<Resumption>& resumption_;
    bool resumable_;
    bool startsOver_ = false;
    bool descriptionFailed_ = false;
    std::optional<TargetFile> file_;
    std::int64_t wholeSize_ = -1;
};

struct PackageAttempt {
    DownloadResult result;
    // The kept bytes could not be resumed: the package is to be asked for whole.
    bool startOver = false;
};

PackageAttempt FetchPackage(const std::string& url, const fs::path& package, const DownloadSettings& settings,
                            const std::optional<Resumption>& resumption, const std::function<void(int)>& showProgress)
{
    std::vector<std::string> headers;
    if (resumption)
        headers = {"Range: bytes=" + std::to_string(resumption->held) + "-",
                   "If-Range: " + ResumeValidator(resumption->partial)};
    PackageWriter writer(package, url, resumption, showProgress);
    HttpOutcome outcome = HttpGet(url, headers, settings, writer);
    // Every byte that arrived is kept, also those of a last piece cut short.
    writer.Finish();
    bool written = writer.Close() && !writer.DescriptionFailed();
    // A range the server cannot give means the package changed under the kept bytes.
    if (writer.StartsOver() || (resumption && outcome.status == 416))
        return {{false, outcome.reason}, true};
    if (outcome.completed && written) {
        std::string shortfall = writer.Shortfall();
        if (shortfall.empty() && MoveFileOver(PartialBodyFile(package), package)) {
            DeleteFile(PartialValidatorFile(package));
            return {{true, ""}};
        }
        DeletePartialDownload(package);
        return {{false, shortfall.empty() ? CannotWrite(package) : shortfall}};
    }
    if (!written || !writer.Resumable())
        DeletePartialDownload(package);
    return {{false, written ? outcome.reason : CannotWrite(PartialBodyFile(package))}};
}

} // namespace

DownloadResult DownloadFile(const std::string& url, const std::filesystem::path& target,
                            const DownloadSettings& settings, const std::function<void(int percent)>& showProgress)
{
    return Fetch(url, target, settings, {}, showProgress);
}

DownloadResult DownloadPackage(const std::string& url, const std::filesystem::path& target,
                               const DownloadSettings& settings, const std::function<void(int percent)>& showProgress)
{
    std::string address = WithoutBlanks(url);
    DeleteFile(target);
    std::optional<Resumption> resumption = ResumptionOf(target, address);
    if (resumption) {
        PackageAttempt attempt = FetchPackage(address, target, settings, resumption, showProgress);
        if (!attempt.startOver)
            return attempt.result;
    }
    return FetchPackage(address, target, settings, std::nullopt, showProgress).result;
}

bool FetchUrlToFile(const std::string& url, const std::filesystem::path& target, const DownloadSettings& settings)
{
    bool arrived = Fetch(url, target, settings, {"Cache-Control: no-cache", "Pragma: no-cache"}, {}).arrived;
    if (!arrived)
        DeleteFile(target);
    return arrived;
}
