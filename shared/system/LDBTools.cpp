#include "shared/system/LDBTools.h"
#include "platform/errors/KvError.h"
#include "platform/os/LockFileUsers.h"

namespace {

// The library's codes that mean "nobody is connected".
constexpr int kNoRegister = LockFileUsers::NoRegister;
constexpr int kNoUsers = -14;

} // namespace

std::optional<QStringList> LDBTools::GetUsers(int &options)
{
    try {
        QStringList users;
        const int result = LockFileUsers::GetUsers(users, m_path, options);
        if (result < 0) {
            m_lastError = LockFileUsers::GetError(result);
            if (result != kNoRegister && result != kNoUsers)
                return std::nullopt;
            return QStringList();
        }
        return users;
    } catch (const KvError &error) {
        m_lastError = QStringLiteral("%1 (%2)").arg(error.description()).arg(error.number());
        return std::nullopt;
    }
}
