#include "incidencias.h"

void ListaIncidencias::Agrega(const QString &ClaveItem, int Plantilla, int Fila, const QString &Dato,
                              const QString &Problema, const QString &Icono)
{
    Incidencia i;
    i.Clave = QStringLiteral("K") + QString::number(m_lineas.size() + 1);
    i.Plantilla = Plantilla;
    i.Fila = Fila;
    i.Dato = Dato;
    i.Problema = Problema;
    i.Icono = Icono;
    m_lineas << i;
    if (!Icono.isEmpty() && Icono > m_peor)
        m_peor = Icono;
    if (!ClaveItem.isEmpty() && (Plantilla == 1 || Plantilla == 2)) {
        QHash<QString, QString> &m = m_mensajes[Plantilla - 1];
        if (!m.contains(ClaveItem))
            m.insert(ClaveItem, Dato + QStringLiteral(": ") + Problema);
    }
}

void ListaIncidencias::Limpia()
{
    m_lineas.clear();
    m_peor = MarcaIncidencia::Informacion;
}

void ListaIncidencias::LimpiaMensajes(int Plantilla)
{
    if (Plantilla == 1 || Plantilla == 2)
        m_mensajes[Plantilla - 1].clear();
}

QString ListaIncidencias::Mensaje(int Plantilla, const QString &ClaveItem) const
{
    if (Plantilla != 1 && Plantilla != 2)
        return {};
    return m_mensajes[Plantilla - 1].value(ClaveItem);
}
