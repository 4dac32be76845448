// CloudScriptRecords: the request and result of ExecuteCloudScript (the server's native
// functions called by name with a JSON parameter).
//
// Plain values. A result whose Error is set never reaches a success callback.
#pragma once

#include "data/backend/SharedRecords.h"

namespace InGameData {

struct ExecuteCloudScriptRequest {
    std::string FunctionName;
    nlohmann::json FunctionParameter;
    std::optional<bool> GeneratePlayStreamEvent;
    std::string RevisionSelection;
    std::optional<int32_t> SpecificRevision;
};
UMBRAK_WIRE_RECORD(ExecuteCloudScriptRequest, FunctionName, FunctionParameter, GeneratePlayStreamEvent,
                   RevisionSelection, SpecificRevision)

struct ScriptExecutionError {
    std::string Error;  // an error name, e.g. "JavascriptException"
    std::string Message;
    std::string StackTrace;
};
UMBRAK_WIRE_RECORD(ScriptExecutionError, Error, Message, StackTrace)

struct LogStatement {
    nlohmann::json Data;
    std::string Level;
    std::string Message;
};
UMBRAK_WIRE_RECORD(LogStatement, Data, Level, Message)

struct ExecuteCloudScriptResult {
    int32_t APIRequestsIssued = 0;
    std::optional<ScriptExecutionError> Error;
    double ExecutionTimeSeconds = 0;
    std::string FunctionName;
    nlohmann::json FunctionResult;  // the function's return value
    std::optional<bool> FunctionResultTooLarge;
    int32_t HttpRequestsIssued = 0;
    std::vector<LogStatement> Logs;
    std::optional<bool> LogsTooLarge;
    uint32_t MemoryConsumedBytes = 0;
    double ProcessorTimeSeconds = 0;
    int32_t Revision = 0;
};
UMBRAK_WIRE_RECORD(ExecuteCloudScriptResult, APIRequestsIssued, Error, ExecutionTimeSeconds, FunctionName,
                   FunctionResult, FunctionResultTooLarge, HttpRequestsIssued, Logs, LogsTooLarge,
                   MemoryConsumedBytes, ProcessorTimeSeconds, Revision)

}  // namespace InGameData
