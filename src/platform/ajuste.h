#pragma once

#include "ajustes.h"

#include <QString>

#include <utility>

// The section of a settings key: a fixed name, or one the program decides
// at the moment of reading or writing (the open crop's, for instance).
class SeccionAjustes
{
public:
    SeccionAjustes(const char *nombre) : m_nombre(QString::fromUtf8(nombre)) {}
    SeccionAjustes(QString (*actual)()) : m_actual(actual) {}
    QString Nombre() const { return m_actual ? m_actual() : m_nombre; }

private:
    QString m_nombre;
    QString (*m_actual)() = nullptr;
};

// Text in the store and back for each kind of value a key holds. A number is
// written in decimal digits; a truth value as "True" or "False", and read
// from "True"/"Verdadero"/"-1"/"1" or "False"/"Falso"/"0" ignoring case. A
// stored text that is not a value of the kind reads as the key's default.
template<typename T>
struct TextoAjuste;

template<>
struct TextoAjuste<QString> {
    static bool Lee(const QString &texto, QString &valor) { return valor = texto, true; }
    static QString Escribe(const QString &valor) { return valor; }
};

template<>
struct TextoAjuste<int> {
    static bool Lee(const QString &texto, int &valor);
    static QString Escribe(int valor) { return QString::number(valor); }
};

template<>
struct TextoAjuste<bool> {
    static bool Lee(const QString &texto, bool &valor);
    static QString Escribe(bool valor) { return valor ? QStringLiteral("True") : QStringLiteral("False"); }
};

// One key of the program's own settings (application Ajustes::Programa()):
// its section, its name and the value read when it is not stored.
template<typename T>
class Ajuste
{
public:
    Ajuste(SeccionAjustes seccion, QString clave, T porDefecto = T())
        : m_seccion(std::move(seccion)), m_clave(std::move(clave)), m_porDefecto(std::move(porDefecto))
    {
    }

    QString Seccion() const { return m_seccion.Nombre(); }
    const QString &Clave() const { return m_clave; }

    T Lee() const { return Lee(m_porDefecto); }
    // With a default decided at the call (a folder of the moment).
    T Lee(const T &porDefecto) const
    {
        const QString texto = Ajustes::GetSetting(Ajustes::Programa(), Seccion(), m_clave,
                                                  TextoAjuste<T>::Escribe(porDefecto));
        T valor;
        return TextoAjuste<T>::Lee(texto, valor) ? valor : porDefecto;
    }
    void Guarda(const T &valor) const
    {
        Ajustes::SaveSetting(Ajustes::Programa(), Seccion(), m_clave, TextoAjuste<T>::Escribe(valor));
    }

private:
    SeccionAjustes m_seccion;
    QString m_clave;
    T m_porDefecto;
};
