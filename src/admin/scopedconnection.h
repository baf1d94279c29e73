#pragma once

#include "tdm.h"

#include <QSqlDatabase>
#include <QUuid>

// A connection of its own for one maintenance step, removed again when it goes
// out of scope: the data module's connection is closed or busy meanwhile.
class ScopedConnection
{
public:
    explicit ScopedConnection(const ConnectionTarget &target)
        : m_name(QStringLiteral("maintenance-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        m_db = openConnection(target, m_name);
    }
    ~ScopedConnection() { release(); }
    ScopedConnection(const ScopedConnection &) = delete;
    ScopedConnection &operator=(const ScopedConnection &) = delete;

    const QSqlDatabase &db() const { return m_db; }
    // Closes the connection before the scope ends (a database to be renamed or dropped).
    void release()
    {
        if (m_name.isEmpty())
            return;
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};
