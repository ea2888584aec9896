#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Marks of the template imports. They compare as texts: the worst is the
// greatest.
namespace MarcaIncidencia {
inline const QString Informacion = QStringLiteral("k1");  // the item is taken
inline const QString Aviso = QStringLiteral("k2");        // something must be completed first
inline const QString Error = QStringLiteral("k3");        // the item is not imported
} // namespace MarcaIncidencia

// One line of the incidence list.
struct Incidencia {
    QString Clave;      // "K" + running number
    int Plantilla = 1;  // 1 producers, 2 parcels
    int Fila = 0;       // row of the template (the first data row is 4)
    QString Dato, Problema;
    QString Icono;      // a mark, or empty
};

// The incidences of the template readings since the last file choice, the
// worst mark and, per template, the first incidence text of each list item.
class ListaIncidencias
{
public:
    // Records an incidence; ClaveItem (may be empty) keys its text
    // "Dato: Problema" in the template's messages, the first text staying.
    void Agrega(const QString &ClaveItem, int Plantilla, int Fila, const QString &Dato, const QString &Problema,
                const QString &Icono);
    // Empties the list (a new file choice); PeorIcono back to "k1".
    void Limpia();
    // A new, empty message collection for the template.
    void LimpiaMensajes(int Plantilla);
    // The text kept for the item; "" when none.
    QString Mensaje(int Plantilla, const QString &ClaveItem) const;

    const QList<Incidencia> &Lineas() const { return m_lineas; }
    const QString &PeorIcono() const { return m_peor; }

private:
    QList<Incidencia> m_lineas;
    QString m_peor = MarcaIncidencia::Informacion;
    QHash<QString, QString> m_mensajes[2];
};
