/*
 * Loads title data and player saves from disk and turns them into the game's records, with errors
 * that name the file and, where known, the place in it. Loading comes first and yields raw
 * documents by key, whether they came from a folder or a single file. The Read methods then parse
 * those documents, and Validate checks the keys and the parsed content. The input object goes
 * along to each later step because it remembers where a document came from, which the error
 * messages need.
 */
#include "apps/umbrak-sim/SimInputs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "data/records/DateSerializer.h"
#include "data/records/RecordJson.h"

namespace Simulator {
namespace {

namespace fs = std::filesystem;

SimResult<nlohmann::json> ParseJsonFile(const std::string& path) {
    auto text = SimInputs::ReadTextFile(path);
    if (!text) return text.Error();
    return SimInputs::ParseJson(text.Value(), path);
}

// Escapes a key as a JSON Pointer token, so that a slash inside it is not taken for a level:
// "a/b~c" becomes "/a~1b~0c".
std::string JsonPointerToken(const std::string& key) {
    std::string token;
    for (const char c : key) {
        if (c == '~') token += "~0";
        else if (c == '/') token += "~1";
        else token += c;
    }
    token.insert(token.begin(), '/');
    return token;
}

// "goh: /goh/3/timeOpen: ..." names the document first; when documents are files of their own,
// the file takes the document's place.
InputError FromRecordError(const TitleDataInput& input, const std::string& message) {
    if (input.FromDirectory) {
        const auto colon = message.find(": ");
        if (colon != std::string::npos) {
            const std::string document = message.substr(0, colon);
            if (input.Documents.contains(document)) return InputError{input.FileOf(document), "", message.substr(colon + 2)};
        }
        return InputError{input.Directory, "", message};
    }
    return InputError{input.Path, "", message};
}

}  // namespace

std::string TitleDataInput::FileOf(const std::string& document) const {
    if (!FromDirectory) return Path;
    return (fs::path(Directory) / (document + ".json")).string();
}

SimResult<nlohmann::json> SimInputs::ParseJson(std::string_view text, const std::string& file) {
    // The last argument turns exceptions off, so bad text gives a discarded value. The text then
    // goes to SyntaxError to get a readable reason.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_discarded()) return json;
    return InputError{file, "", "not valid JSON: " + InGameData::RecordJson::SyntaxError(text)};
}

SimResult<std::string> SimInputs::ReadTextFile(const std::string& path) {
    std::error_code ec;
    // Checked first because opening a directory as a stream can succeed on some platforms and fail
    // only on reading.
    if (fs::is_directory(path, ec)) return InputError{path, "", "is a directory, expected a file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return InputError{path, "", "cannot be read (missing or not readable)"};
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is not a read error: it gives an empty string, which ParseJson then rejects as
    // invalid JSON.
    if (in.bad()) return InputError{path, "", "read failed"};
    return text.str();
}

SimResult<TitleDataInput> SimInputs::LoadTitleData(const std::string& path) {
    TitleDataInput input;
    input.Path = path;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        fs::path directory(path);
        // A content folder keeps its title documents in title/.
        if (fs::is_directory(directory / "title", ec) && !fs::exists(directory / "globalConfig.json", ec))
            directory /= "title";
        input.FromDirectory = true;
        input.Directory = directory.string();
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(directory, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
        }
        if (ec) return InputError{input.Directory, "", fmt::format("cannot list the folder: {}", ec.message())};
        // Directory order is unspecified; sorting makes the first reported error the same from run
        // to run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            auto text = ReadTextFile(file.string());
            if (!text) return text.Error();
            // The file name without its extension is the document's key: goh.json becomes "goh".
            input.Documents.emplace(file.stem().string(), std::move(text).Value());
        }
        if (input.Documents.empty()) return InputError{input.Directory, "", "holds no <key>.json title-data document"};
        return input;
    }
    auto json = ParseJsonFile(path);
    if (!json) return json.Error();
    if (!json.Value().is_object())
        return InputError{path, "", "expected a JSON object mapping title-data keys to documents"};
    for (const auto& [key, value] : json.Value().items()) {
        if (value.is_string()) {
            // Documents are kept as text in both cases. One already stored as a string is taken as
            // it is, and a nested object is written back to text, so later steps see a single
            // form.
            input.Documents.emplace(key, value.get<std::string>());
        } else if (value.is_object()) {
            input.Documents.emplace(key, value.dump());
        } else {
            return InputError{path, JsonPointerToken(key), "expected the document as text or as a JSON object"};
        }
    }
    return input;
}

SimResult<InGameData::MetaData> SimInputs::ReadMetaData(const TitleDataInput& input) {
    auto meta = InGameData::TitleDataLayout::ReadMetaData(input.Documents);
    if (!meta) {
        const auto& error = meta.Error();
        // A missing document has no loaded file to blame, so the key is cut from the front of the
        // message and turned into the file that was expected. If there is no ": ", substr takes
        // the whole message as the key.
        if (error.Kind == InGameData::RecordErrorKind::MissingDocument && input.FromDirectory) {
            const auto colon = error.Message.find(": ");
            const std::string key = error.Message.substr(0, colon);
            return InputError{input.FileOf(key), "", "missing (every title-data key needs its document)"};
        }
        return FromRecordError(input, error.Message);
    }
    return std::move(meta).Value();
}

std::vector<InputError> SimInputs::Validate(const TitleDataInput& input, const InGameData::MetaData& metaData) {
    std::vector<InputError> problems;
    // Key problems come first, then content problems, in one list with one format. An empty result
    // means that neither check found anything.
    auto found = InGameData::TitleDataLayout::CheckKeys(input.Documents);
    for (auto& problem : InGameData::ContentValidator::Validate(metaData)) found.push_back(std::move(problem));
    for (const auto& problem : found) {
        if (input.FromDirectory) {
            problems.push_back(InputError{input.FileOf(problem.Document), problem.Path, problem.Message});
        } else {
            // All documents share one file here, so the document's name goes in front of the path,
            // as in "goh: /goh/3".
            problems.push_back(InputError{input.Path, problem.Document + ": " + problem.Path, problem.Message});
        }
    }
    return problems;
}

SimResult<PlayerInput> SimInputs::LoadPlayer(const std::string& path) {
    PlayerInput input;
    // A new player gets an empty Path and no user data, and no file is read.
    if (path.empty() || path == "-") return input;
    input.Path = path;
    auto json = ParseJsonFile(path);
    if (!json) return json.Error();
    if (!json.Value().is_object())
        return InputError{path, "", "expected a JSON object mapping user-data keys to values"};
    for (const auto& [key, value] : json.Value().items()) {
        if (value.is_string()) {
            input.UserData.emplace(key, value.get<std::string>());
            continue;
        }
        // Besides plain strings, a value may be an object with a string under "Value"; its other
        // members are ignored. One without such a string is refused, with /Value added to the
        // path.
        if (value.is_object()) {
            const auto text = value.find("Value");
            if (text != value.end() && text->is_string()) {
                input.UserData.emplace(key, text->get<std::string>());
                continue;
            }
            return InputError{path, JsonPointerToken(key) + "/Value", "expected the value as a string"};
        }
        return InputError{path, JsonPointerToken(key), "expected a string or a {\"Value\": \"...\"} record"};
    }
    return input;
}

SimResult<InGameData::PlayerGameData> SimInputs::ReadPlayerGameData(const PlayerInput& input,
                                                                    const InGameData::UserDataLayout::LogSink& log) {
    auto data = InGameData::UserDataLayout::Read(input.UserData, log);
    if (!data) return InputError{input.Path, "", data.Error().Message};
    // The game loads a save with a broken date as one from the earliest date (a new player's
    // catch-up); handed to the simulator, that date is a mistake to name, not to replay.
    const auto& player = data.Value();
    // The save date is checked only if the save's key was in the input, so a new player is not
    // refused for lacking one.
    const bool saved = input.UserData.count(std::string(InGameData::UserDataLayout::GameDataKeyA)) != 0;
    if (saved && !InGameData::DateSerializer::IsDate(player.lastSaveDate))
        return InputError{input.Path, std::string(InGameData::UserDataLayout::GameDataKeyA) + ": /lastSaveDate",
                          fmt::format("\"{}\" is not a yyyyMMddHHmm date", player.lastSaveDate)};
    // This date is optional and has seconds, so it is parsed with the longer form; absent is
    // accepted, but present and unreadable is an error.
    if (player.lastTurnDate && !InGameData::DateSerializer::DateFromSecondsString(*player.lastTurnDate))
        return InputError{input.Path, std::string(InGameData::UserDataLayout::GameDataKeyA) + ": /lastTurnDate",
                          fmt::format("\"{}\" is not a yyyyMMddHHmmss date", *player.lastTurnDate)};
    return std::move(data).Value();
}

}  // namespace Simulator
