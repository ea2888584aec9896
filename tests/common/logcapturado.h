#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// Keeps what the program writes to its log while it lives, each line as
// "category: text".
class LogCapturado
{
public:
    LogCapturado() { s_textos.clear(), m_previo = qInstallMessageHandler(&LogCapturado::guarda); }
    ~LogCapturado() { qInstallMessageHandler(m_previo); }
    LogCapturado(const LogCapturado &) = delete;
    LogCapturado &operator=(const LogCapturado &) = delete;
    QString Todo() const { return s_textos.join(QLatin1Char('\n')); }

private:
    static void guarda(QtMsgType, const QMessageLogContext &ctx, const QString &texto)
    {
        s_textos << QString::fromLatin1(ctx.category) + QStringLiteral(": ") + texto;
    }
    static inline QStringList s_textos;
    QtMessageHandler m_previo;
};
