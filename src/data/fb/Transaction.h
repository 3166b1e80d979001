#pragma once
#include <QString>

namespace Firebird {
class ITransaction;
}

namespace fb {

class Attachment;

// A read-write, read-committed (record version), no-wait transaction that starts by
// itself when first used and stays alive across retaining commits and rollbacks.
class Transaction {
public:
    explicit Transaction(Attachment &att);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Attachment &attachment() const { return m_att; }
    bool isActive() const { return m_tra != nullptr; }
    void start();
    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();
    // The handle, starting the transaction when it is not active.
    Firebird::ITransaction *handle();

private:
    Attachment &m_att;
    Firebird::ITransaction *m_tra = nullptr;
};

} // namespace fb
