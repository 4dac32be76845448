// Transaction: one unit of work on the database, giving access to every store family.
//
// A Transaction exists only while Database::Transact runs its work function, on that thread;
// stores obtained from it must not be kept after the work returns.
#pragma once

namespace Backend::Storage {

class AccountStore;
class SessionStore;
class TitleDataStore;
class UserDataStore;
class StatisticStore;
class EconomyStore;

class Transaction {
public:
    virtual ~Transaction() = default;

    virtual AccountStore& Accounts() = 0;
    virtual SessionStore& Sessions() = 0;
    virtual TitleDataStore& TitleData() = 0;
    virtual UserDataStore& UserData() = 0;
    virtual StatisticStore& Statistics() = 0;
    virtual EconomyStore& Economy() = 0;
};

}  // namespace Backend::Storage
