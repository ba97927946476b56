#pragma once

#include <QList>
#include <QString>

namespace selvano {

// One change of one record list, told by AppProvider::recordChanged just before changed():
// the list is changed in place, so a page that shows it follows this one row instead of
// reading the whole list again. `from` is the row's place before the change, `to` its place
// after (-1: none); an update that moved the row has both.
struct RecordChange {
    enum class Kind {
        Added,     // a row now at `to`
        Updated,   // the row at `from` now at `to` (the same place when its order held)
        Removed,   // the row at `from` left
        Unchanged, // nothing was stored for the id: the list is as it was
        Reloaded   // the list was read again whole: every place may have changed
    };
    Kind kind = Kind::Reloaded;
    const void* list = nullptr; // the provider's list, as its getter returns it
    QString id;
    qsizetype from = -1;
    qsizetype to = -1;

    template <class Record> bool concerns(const QList<Record>& records) const {
        return list == &records;
    }
};

} // namespace selvano
