#include "apps/umbrak-sim/EconomyCheck.h"

#include <stdlib.h>

#include <memory>
#include <system_error>

#include "backend/BackendHost.h"
#include "backend/core/BackendServices.h"
#include "backend/core/ContentImporter.h"
#include "backend/core/economy/EconomyImport.h"
#include "backend/core/economy/EconomyServices.h"

namespace Simulator {
namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "umbrak-sim-economy-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Path() const { return path; }

private:
    fs::path path;
};

}  // namespace

SimResult<std::vector<std::string>> EconomyCheck::Run(const fs::path& contentDir, const InGameData::MetaData& title) {
    const std::string economyDir = (contentDir / "economy").string();
    ScratchFolder scratch;
    if (scratch.Path().empty()) return InputError{economyDir, "", "not checked: no temporary folder could be made"};
    Backend::BackendHostOptions options;
    options.MigrateOnOpen = true;
    auto host = Backend::BackendHost::Open("sqlite:" + (scratch.Path() / "economy-check.db").string(), options);
    if (!host) return InputError{economyDir, "", "not checked: " + host.Error().Message};
    Backend::BackendServices& services = host.Value()->Services();

    // Only the economy's step and its check against the title, which the simulator has read
    // already (and reports on itself).
    auto economy = std::make_shared<Backend::Economy::EconomyServices>(services.Database, services.ServerClock,
                                                                       services.Settings.Economy);
    Backend::ContentImporter importer;
    importer.AddStep("title", [&title](Backend::ImportContext& context) {
        context.Meta = title;
        return Backend::Status::Success();
    });
    Backend::Economy::RegisterEconomyImportSteps(importer, economy);
    std::vector<std::string> log;
    const Backend::Status imported = importer.Import(Backend::ImportOptions{contentDir, std::nullopt}, services, log);
    if (!imported) {
        // "economy: <file>: <what>" (the import names its step first): the file goes in front, as
        // every other message of the simulator has it.
        std::string message = imported.Error().Message;
        if (const auto step = message.find(": "); step != std::string::npos) message.erase(0, step + 2);
        if (message.rfind(economyDir, 0) == 0) {
            if (const auto file = message.find(": "); file != std::string::npos)
                return InputError{message.substr(0, file), "", message.substr(file + 2)};
        }
        return InputError{economyDir, "", message};
    }
    return log;
}

}  // namespace Simulator
