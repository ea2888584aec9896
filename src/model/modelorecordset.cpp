#include "modelorecordset.h"

#include "core/numeros.h"
#include "core/valortabla.h"
#include "platform/fallos.h"

ModeloRecordset::ModeloRecordset(QObject *parent) : QAbstractTableModel(parent) {}

void ModeloRecordset::Abre(BDatos &bd, const QString &sql)
{
    beginResetModel();
    m_rs = Recordset();
    m_bd = &bd;
    m_sql = sql;
    try {
        m_rs = bd.AbreDynamic(sql);
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

void ModeloRecordset::Refresca()
{
    if (m_bd && !m_sql.isEmpty())
        Abre(*m_bd, m_sql);
}

void ModeloRecordset::Cierra()
{
    beginResetModel();
    m_rs = Recordset();
    m_sql.clear();
    endResetModel();
}

bool ModeloRecordset::Posiciona(int fila)
{
    if (!m_rs.IsOpen() || fila < 0 || fila >= m_rs.RecordCount())
        return false;
    m_rs.SetAbsolutePosition(fila);
    return true;
}

int ModeloRecordset::Filas() const
{
    return m_rs.IsOpen() ? m_rs.RecordCount() : 0;
}

void ModeloRecordset::PermiteEdicion(bool si)
{
    if (si == m_edicion)
        return;
    beginResetModel();
    m_edicion = si;
    endResetModel();
}

int ModeloRecordset::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_rs.IsOpen())
        return 0;
    return m_rs.RecordCount() + (m_edicion ? 1 : 0);
}

int ModeloRecordset::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_rs.IsOpen() ? 0 : m_rs.FieldCount();
}

QVariant ModeloRecordset::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    if (index.row() >= m_rs.RecordCount())
        return QVariant();
    try {
        m_rs.SetAbsolutePosition(index.row());
        return TextoValor(m_rs.Field(index.column()));
    } catch (const ErrorBD &) {
        return QVariant();
    }
}

QVariant ModeloRecordset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section < Filas() ? QVariant(section + 1) : QVariant(QStringLiteral("*"));
    return m_rs.IsOpen() && section < m_rs.FieldCount() ? QVariant(m_rs.FieldName(section)) : QVariant();
}

Qt::ItemFlags ModeloRecordset::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_edicion && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloRecordset::valorParaColumna(int columna, const QString &texto)
{
    if (texto.isEmpty())
        return QVariant();
    // A column that holds numbers takes the typed number.
    bool numerica = false;
    for (int f = 0; f < m_rs.RecordCount() && !numerica; ++f) {
        m_rs.SetAbsolutePosition(f);
        const QVariant v = m_rs.Field(columna);
        if (v.isNull())
            continue;
        numerica = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
        break;
    }
    if (numerica && EsNumerico(texto))
        return NumeroDeTexto(texto);
    return texto;
}

bool ModeloRecordset::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_edicion || role != Qt::EditRole || !index.isValid())
        return false;
    const int antes = m_rs.RecordCount();
    const bool nueva = index.row() >= antes;
    try {
        const QVariant valor = valorParaColumna(index.column(), value.toString());
        if (nueva) {
            m_rs.AddNew();
        } else {
            m_rs.SetAbsolutePosition(index.row());
            m_rs.Edit();
        }
        m_rs.SetField(index.column(), valor);
        m_rs.Update();
    } catch (const ErrorBD &e) {
        try {
            if (m_rs.EditMode() != Recordset::SinEdicion)
                m_rs.CancelUpdate();
        } catch (const ErrorBD &) {
            AnotaFallo();
        }
        if (m_error)
            m_error(e);
        return false;
    }
    if (nueva) {
        // The empty last row became a record; a new empty row follows it.
        beginInsertRows(QModelIndex(), antes + 1, antes + 1);
        endInsertRows();
    }
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}
