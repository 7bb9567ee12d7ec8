#include "update/startup/Download.h"

#include "platform/EventPump.h"
#include "platform/FileOps.h"
#include "update/startup/BodyPieces.h"
#include "update/startup/HttpGet.h"
#include "update/startup/TargetFile.h"

#include <cmath>
#include <cstdint>

namespace {

// Round half to even, as the progress has always been shown.
int Percent(std::int64_t size, std::int64_t read)
{
    return static_cast<int>(std::nearbyint(100.0 / static_cast<double>(size) * static_cast<double>(read)));
}

// Takes the body piece by piece into the file, handling events and showing the progress
// after each piece.
class PieceWriter : public ResponseReceiver {
public:
    PieceWriter(TargetFile& file, const std::function<void(int)>& showProgress)
        : file_(file), showProgress_(showProgress), pieces_([this](std::string_view piece) { return Take(piece); })
    {
    }

    void Begin(long, std::int64_t announcedSize) override { size_ = announcedSize; }
    bool Receive(std::string_view bytes) override { return pieces_.Add(bytes); }
    // The last piece; a failed write shows in the file.
    void Finish() { pieces_.Finish(); }

private:
    bool Take(std::string_view piece)
    {
        PumpEvents();
        read_ += static_cast<std::int64_t>(piece.size());
        if (size_ > 0 && showProgress_)
            showProgress_(Percent(size_, read_));
        return file_.Append(piece);
    }

    TargetFile& file_;
    const std::function<void(int)>& showProgress_;
    BodyPieces pieces_;
    std::int64_t size_ = -1;
    std::int64_t read_ = 0;
};

std::string WithoutBlanks(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

DownloadResult Fetch(const std::string& url, const std::filesystem::path& target, const DownloadSettings& settings,
                     const std::vector<std::string>& headers, const std::function<void(int)>& showProgress)
{
    TargetFile file(target);
    std::string cannotWrite = "Cannot write " + target.string();
    if (!file.Opened())
        return {false, cannotWrite};
    PieceWriter writer(file, showProgress);
    HttpOutcome outcome = HttpGet(WithoutBlanks(url), headers, settings, writer);
    if (outcome.completed)
        writer.Finish();
    bool written = file.Finish();
    if (outcome.completed && written)
        return {true, ""};
    file.Empty();
    return {false, written ? outcome.reason : cannotWrite};
}

} // namespace

DownloadResult DownloadFile(const std::string& url, const std::filesystem::path& target,
                            const DownloadSettings& settings, const std::function<void(int percent)>& showProgress)
{
    return Fetch(url, target, settings, {}, showProgress);
}

bool FetchUrlToFile(const std::string& url, const std::filesystem::path& target, const DownloadSettings& settings)
{
    bool arrived = Fetch(url, target, settings, {"Cache-Control: no-cache", "Pragma: no-cache"}, {}).arrived;
    if (!arrived)
        DeleteFile(target);
    return arrived;
}
