#pragma once

#include <QString>
#include <QVariant>
#include <memory>

struct RecordsetDatos;

// A record set as DAO gives it: a read-only snapshot (AbreStatic) or an
// updatable dynaset (AbreDynamic) over the rows of one query.
//
// Values are QVariant; a null QVariant is the database Null. Text columns give
// QString, whole numbers int (qlonglong when they do not fit), real numbers
// double, DATETIME columns QDateTime, YESNO columns -1 or 0.
//
// Every error is an ErrorBD: moving or reading with no current record raises
// 3021, an unknown field name 3265, a change on a snapshot 3027, a duplicate
// key on Update 3022. A record set is moved, not copied; it stays readable
// after its database is closed (its rows are read when it opens), but a
// dynaset can only write while the database is open.
class Recordset
{
public:
    enum ModoEdicion { SinEdicion = 0, EnEdicion = 1, EnAlta = 2 };

    Recordset();
    ~Recordset();
    Recordset(Recordset &&other) noexcept;
    Recordset &operator=(Recordset &&other) noexcept;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    bool IsOpen() const;
    void Close();

    // Position.
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    int RecordCount() const;
    // 0-based position of the current row among the live rows; -1 at BOF/EOF.
    int AbsolutePosition() const;
    void SetAbsolutePosition(int posicion);
    // A bookmark stays valid for the life of the record set.
    int Bookmark() const;
    void SetBookmark(int marca);
    // Bookmark of the row last added or changed by Update; -1 when none.
    int LastModified() const;

    // Fields.
    int FieldCount() const;
    QString FieldName(int indice) const;
    // Index of a field by name, ignoring case; -1 when there is none.
    int FieldIndex(const QString &nombre) const;
    bool HasField(const QString &nombre) const { return FieldIndex(nombre) >= 0; }
    QVariant Field(const QString &nombre) const;
    QVariant Field(int indice) const;
    // The field as text, Null giving "" (the VB idiom rs!X & "").
    QString Text(const QString &nombre) const;
    void SetField(const QString &nombre, const QVariant &valor);
    void SetField(int indice, const QVariant &valor);

    // Changes (dynaset only).
    bool Updatable() const;
    void Edit();
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    ModoEdicion EditMode() const;
    // Reads the current row again as the table holds it now (dynaset only),
    // cancelling an edit: after a transaction that wrote through the set
    // was undone. A row no longer there reads as deleted (3167 on Edit).
    void Relee();

private:
    friend class BDatos;
    explicit Recordset(std::unique_ptr<RecordsetDatos> datos);
    std::unique_ptr<RecordsetDatos> d;
};
