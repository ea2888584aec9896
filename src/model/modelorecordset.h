#pragma once

#include "platform/bdatos.h"
#include "platform/errorbd.h"

#include <QAbstractTableModel>
#include <QString>

#include <functional>

// A table model over an updatable record set of one query, for a grid.
// Row r is the record set's row at absolute position r; the columns are the
// query's fields, their names the headers. Values show as the system shows
// them (Null empty, numbers with the system's separator).
//
// With editing on, a cell can be changed (the row is written at once) and a
// last, empty row adds a new record. A failed write is undone in the record
// set and reported through the installed handler with the engine's error.
class ModeloRecordset : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModeloRecordset(QObject *parent = nullptr);

    // Opens sql on bd as a dynaset (ErrorBD on failure; the model is then
    // empty). Refresca opens the same query again.
    void Abre(BDatos &bd, const QString &sql);
    void Refresca();
    void Cierra();
    bool Abierto() const { return m_rs.IsOpen(); }
    QString Sql() const { return m_sql; }

    // The record set, for the window's own changes; call Refresca after
    // adding or deleting rows through it.
    Recordset &RS() { return m_rs; }
    // Positions the record set on a row; false when there is no such row.
    bool Posiciona(int fila);
    int Filas() const;

    // Grid editing: change cells and add rows.
    void PermiteEdicion(bool si);
    bool EdicionPermitida() const { return m_edicion; }

    // Called when a write failed; the change is already undone.
    using ErrorEscritura = std::function<void(const ErrorBD &)>;
    void FijaErrorEscritura(ErrorEscritura f) { m_error = std::move(f); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    QVariant valorParaColumna(int columna, const QString &texto);

    BDatos *m_bd = nullptr;
    QString m_sql;
    mutable Recordset m_rs;
    bool m_edicion = false;
    ErrorEscritura m_error;
};
