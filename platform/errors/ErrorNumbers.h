#pragma once

// Error numbers used by the program and by the platform layer.
namespace ErrorNumbers {

constexpr int InvalidCall = 5;          // invalid call or unknown key
constexpr int OutOfRange = 9;           // position out of range
constexpr int TypeMismatch = 13;        // type mismatch
constexpr int FileNotFound = 53;
constexpr int RunAsFailed = 54;         // running a command under other credentials failed
constexpr int KeyAlreadyPresent = 457;
constexpr int DatabaseFailure = static_cast<int>(0x80004005);   // description = the database's message
constexpr int UserMessage = static_cast<int>(0x8003FFFE);       // a message for the user
constexpr int AlreadyReported = static_cast<int>(0x8003FFFF);   // failed; its errors are already collected
constexpr int Abandoned = static_cast<int>(0x80027960);         // the user abandoned the operation
constexpr int EngineWarnings = static_cast<int>(0x80033CAE);    // warnings of the archive checks
constexpr int GenericMessage = -1;

} // namespace ErrorNumbers
