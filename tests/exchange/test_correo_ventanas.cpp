/*
 * Drives the two mail dialogs of the exchange, the recipient chooser and the message window, and
 * checks what they show, return and hand to the mail program. A test seeds the agenda table, calls
 * Destinatario or Mensaje to open the dialog through its window slot, and passes the steps that
 * type and click while it is open. Afterwards it reads the shared records of messages, file
 * choosers and mail calls. Those records outlive a dialog, so the tests clear them before the part
 * whose exact content they check.
 */
#include "capturas.h"
#include "cultivoprueba.h"
#include "mensajesmostrados.h"
#include "solapes.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/registroventanas.h"
#include "exchange/frmemail.h"
#include "exchange/frmemailsend.h"
#include "platform/correo.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Entries come in the order of the list, so comparing the result checks both the content and the
// order.
QStringList Items(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// codigo goes into both CODIGO and DATOCLAVE. A null correo is written as SQL Null, an empty one
// as '', so the two kinds of blank address can be tested apart. The values are pasted between
// quotes unescaped: they must not contain an apostrophe.
QString AltaEnte(const QString &codigo, const QString &correo)
{
    return QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO11) VALUES ('%1', 24, '%1', %2)")
        .arg(codigo, correo.isNull() ? QStringLiteral("Null") : QLatin1Char('\'') + correo + QLatin1Char('\''));
}

// The windows installed, the agenda of the olive example emptied.
class Correos : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        // A fatal assertion inside AbreCultivo only leaves that function, so it has to be asked
        // for here; without this the windows would be set up on a crop that did not open.
        if (HasFatalFailure())
            return;
        InstalaVentanas();
        // With the table emptied, the recipients listed can only come from the rows a test adds
        // itself.
        EnParcelas({"DELETE FROM D_AGENDA2"});
    }
    // Creates a small file to attach and returns its path. The path comes back even when the file
    // could not be opened for writing.
    QString Fichero(const QString &nombre)
    {
        const QString ruta = Ruta(nombre);
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write("datos");
        return ruta;
    }
    // The recipient dialog through its slot: its result, and the two values.
    short Destinatario(QString &direccion, QString &remitente, std::function<void(frmeMail &)> pasos)
    {
        EXPECT_FALSE(Ventanas().DestinatarioCorreo.Vacia());
        return EnVentana<frmeMail>([&] { return Ventanas().DestinatarioCorreo(bd, direccion, remitente); },
                                   std::move(pasos));
    }
    void Mensaje(const QString &modo, const QString &entidad, const QString &ruta, const QString &provincia,
                 std::function<void(frmEmailSend &)> pasos)
    {
        EXPECT_FALSE(Ventanas().EnvioCorreo.Vacia());
        EnVentana<frmEmailSend>(
            [&] {
                Ventanas().EnvioCorreo(modo, entidad, QStringLiteral("red@junta.es"),
                                       ruta.isEmpty() ? QString() : QFileInfo(ruta).fileName(), ruta, provincia);
            },
            std::move(pasos));
    }
};

TEST_F(Correos, DestinatariosDeLaAgenda)
{
    EnParcelas({AltaEnte("Ana", "ana@x.es"), AltaEnte("Corto", "a@b.e"), AltaEnte("Seis", "a@b.es"),
                AltaEnte("Sin arroba", "anaejemplo.es"), AltaEnte("Ana bis", "ana@x.es"), AltaEnte("Vacío", ""),
                AltaEnte("Nulo", QString())});
    QString direccion = "a@b.es", remitente = "Labor";
    const short r = Destinatario(direccion, remitente, [&](frmeMail &d) {
        EXPECT_EQ(d.windowTitle(), "Enviar fichero exportado Parvel por correo");
        EXPECT_EQ(Items(d.icmbDestinos()), (QStringList{"Ana:  <ana@x.es>", "Seis:  <a@b.es>"}));
        // The preset is selected, and so is the preset sender entity.
        EXPECT_EQ(d.icmbDestinos()->currentText(), "Seis:  <a@b.es>");
        EXPECT_EQ(d.txtRemitente()->text(), "Labor");
        // Characters a file name may not hold are not typed.
        d.txtRemitente()->clear();
        // Of the typed text, the point, colon, backslash, slash, asterisk, question mark, double
        // quote and angle brackets are dropped. The hyphen, the space and the vertical bar stay,
        // which gives "Coop L-|ab".
        QTest::keyClicks(d.txtRemitente(), "Co.o:p L-|\\/*?\"<>ab");
        EXPECT_EQ(d.txtRemitente()->text(), "Coop L-|ab");
        EXPECT_EQ(d.txtRemitente()->maxLength(), 50);
        EXPECT_TRUE(Solapes(&d, &d).isEmpty());
        GuardaCaptura(d, "frmeMail");
        // Entry 0 is Ana, not the preset Seis, so the address checked after accepting proves that
        // the choice was written back.
        d.icmbDestinos()->setCurrentIndex(0);
        d.cmdAceptar()->click();
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(direccion, "ana@x.es");
    EXPECT_EQ(remitente, "Coop L-|ab");

    // A preset no longer in the agenda selects nothing, silently.
    direccion = "otro@x.es";
    Mensajes::LimpiaGuion();
    Destinatario(direccion, remitente, [&](frmeMail &d) {
        EXPECT_EQ(d.icmbDestinos()->currentIndex(), -1);
        EXPECT_TRUE(d.icmbDestinos()->currentText().isEmpty());
    });
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(Correos, SinDestinatarioOEntidadNoSeAcepta)
{
    EnParcelas({AltaEnte("Ana", "ana@x.es")});
    QString direccion, remitente = "Labor";
    const QString falta = "Debe indicar una Entidad remitente: Destinatario:";
    const short r = Destinatario(direccion, remitente, [&](frmeMail &d) {
        EXPECT_EQ(d.icmbDestinos()->currentIndex(), -1);
        Mensajes::LimpiaGuion();
        // First refusal: the sender is there but no recipient is selected. The next two clicks
        // cover an unlisted address and a listed one without a sender; all three give the same
        // text.
        d.cmdAceptar()->click();
        // A typed text that is no entry's counts as no recipient.
        d.icmbDestinos()->setEditText("pepe@x.es");
        d.cmdAceptar()->click();
        d.icmbDestinos()->setCurrentIndex(0);
        d.txtRemitente()->clear();
        d.cmdAceptar()->click();
        EXPECT_EQ(TextosMostrados(), (QStringList{falta, falta, falta}));
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbOKOnly);
        // A refused accept leaves the dialog open, so the user can complete the data.
        EXPECT_TRUE(d.isVisible());
        // A sender made of blanks is taken as typed; then cancelled.
        d.txtRemitente()->setText("   ");
        d.cmdCancelar()->click();
    });
    // Cancelling returns 0 and leaves the caller's two strings as they were, although the sender
    // field had been changed.
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(direccion.isEmpty());
    EXPECT_EQ(remitente, "Labor");

    // Only an empty sender is refused: three blanks pass and come back untrimmed.
    const short blancos = Destinatario(direccion, remitente, [&](frmeMail &d) {
        d.icmbDestinos()->setCurrentIndex(0);
        d.txtRemitente()->setText("   ");
        d.cmdAceptar()->click();
    });
    EXPECT_EQ(blancos, 1);
    EXPECT_EQ(remitente, "   ");
}

TEST_F(Correos, AltaEnLaAgendaRehaceLaLista)
{
    EnParcelas({AltaEnte("Ana", "ana@x.es"), AltaEnte("Bea", "bea@x.es")});
    QStringList llamadas;
    // Stands in for the agenda window: it notes its arguments and adds an entry, as a user would.
    // It holds a reference to the local llamadas, so it must not be called once this test has
    // ended.
    Ventanas().Agenda = [&](BDatos &b, const QString &ente, short tipo, bool nuevo, const QString &cif) {
        llamadas << QStringLiteral("%1|%2|%3|%4").arg(ente).arg(tipo).arg(nuevo).arg(cif);
        EjecutaSentencias(b, {AltaEnte("Carla", "carla@x.es")});
        return short(1);
    };
    QString direccion = "ana@x.es", remitente = "Labor";
    Destinatario(direccion, remitente, [&](frmeMail &d) {
        ASSERT_TRUE(d.cmdAgenda()->isEnabled());
        EXPECT_EQ(d.cmdAgenda()->toolTip(), "Agenda");
        d.icmbDestinos()->setCurrentIndex(1);
        d.cmdAgenda()->click();
        EXPECT_EQ(Items(d.icmbDestinos()),
                  (QStringList{"Ana:  <ana@x.es>", "Bea:  <bea@x.es>", "Carla:  <carla@x.es>"}));
        // The preset again, not the entry chosen before.
        EXPECT_EQ(d.icmbDestinos()->currentText(), "Ana:  <ana@x.es>");
    });
    // One call: no entity, type 24 as in the rows AltaEnte writes, the new-entry flag (true prints
    // as 1) and no CIF.
    EXPECT_EQ(llamadas, QStringList{"|24|1|"});

    // With no agenda window in the slot, the button that opens it is disabled.
    Ventanas().Agenda.Vaciar();
    Destinatario(direccion, remitente, [&](frmeMail &d) { EXPECT_FALSE(d.cmdAgenda()->isEnabled()); });
}

TEST_F(Correos, IncidenciaConYSinAdjunto)
{
    const QString informe = Fichero("informe año.pdf");
    QStringList mensajes;
    Mensaje("INCID", QString(), QString(), QString(), [&](frmEmailSend &w) {
        EXPECT_EQ(w.windowTitle(), " Enviar correo incidencia");
        EXPECT_EQ(w.lblPara()->text(), "red@junta.es");
        EXPECT_EQ(w.txtAsunto()->text(), "Incidencia/Consulta Parvel:");
        EXPECT_EQ(w.Label2()->text(), "Describa la incidencia o consulta:");
        EXPECT_TRUE(w.txtMsg()->toPlainText().isEmpty());
        EXPECT_TRUE(w.txtAdjunto()->isReadOnly());
        EXPECT_TRUE(w.lblAdjuntar()->font().underline());
        EXPECT_TRUE(w.txtTf()->text().startsWith("Consulta por teléfono: Soporte Parvel 900 000 000"));
        // A cancelled choice changes nothing; a chosen file shows its name.
        QTest::mouseClick(w.lblAdjuntar(), Qt::LeftButton);
        EXPECT_TRUE(w.txtAdjunto()->text().isEmpty());
        // The answer has to be set before the click, because the click is what opens the chooser.
        DialogoArchivo::RespondeRuta(informe);
        QTest::mouseClick(w.lblAdjuntar(), Qt::LeftButton);
        const DialogoArchivo::Llamada l = DialogoArchivo::Llamadas().last();
        EXPECT_EQ(l.titulo, "Adjuntar fichero...");
        EXPECT_EQ(l.filtro, "Ficheros (*.*)|*.*");
        EXPECT_EQ(w.txtAdjunto()->text(), "informe año.pdf");
        // Delete removes it again; chosen once more, it goes.
        QTest::keyClick(w.txtAdjunto(), Qt::Key_Delete);
        EXPECT_TRUE(w.txtAdjunto()->text().isEmpty());
        DialogoArchivo::RespondeRuta(informe);
        QTest::mouseClick(w.lblAdjuntar(), Qt::LeftButton);
        w.txtMsg()->setPlainText("No imprime.");
        EXPECT_TRUE(Solapes(&w, &w).isEmpty());
        GuardaCaptura(w, "frmEmailSend_INCID");
        Mensajes::LimpiaGuion();
        w.cmdAceptarMsg()->click();
        mensajes = TextosMostrados();
    });
    EXPECT_EQ(mensajes, QStringList{"Mensaje enviado"});
    ASSERT_EQ(Correo::Llamadas().size(), 1);
    // The field shows only the file name, but the mail program receives the full path. The
    // recipient is the last argument.
    EXPECT_EQ(Correo::Llamadas()[0].Argumentos,
              (QStringList{"--utf8", "--subject", "Incidencia/Consulta Parvel:", "--body", "No imprime.", "--attach",
                           informe, "red@junta.es"}));

    // No attachment: the message alone. A failed hand-off says why, and
    // nothing else.
    Correo::LimpiaGuion();
    Mensaje("INCID", QString(), QString(), QString(), [&](frmEmailSend &w) { w.cmdAceptarMsg()->click(); });
    // Without a file the --attach option is absent altogether, while --body stays with an empty
    // text. value(0) yields an empty call if none was made, so the comparison fails instead of
    // reading past the end.
    EXPECT_EQ(Correo::Llamadas().value(0).Argumentos,
              (QStringList{"--utf8", "--subject", "Incidencia/Consulta Parvel:", "--body", "", "red@junta.es"}));
    Correo::LimpiaGuion();
    Correo::FijaEscritorio({true, 3, true});
    Mensajes::LimpiaGuion();
    Mensaje("INCID", QString(), QString(), QString(), [&](frmEmailSend &w) { w.cmdAceptarMsg()->click(); });
    ASSERT_EQ(TextosMostrados().size(), 1);
    EXPECT_TRUE(TextosMostrados()[0].startsWith("No hay ningún programa de correo configurado en el escritorio"));
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbOKOnly);

    // Cancel sends nothing.
    Correo::LimpiaGuion();
    Mensaje("INCID", QString(), QString(), QString(), [&](frmEmailSend &w) { w.cmdCancelarMsg()->click(); });
    EXPECT_TRUE(Correo::Llamadas().isEmpty());
}

TEST_F(Correos, FicheroExportadoEnCadaModo)
{
    const QString exportado = Fichero("Labor_2024-03-07.MDB");
    struct Caso {
        QString modo, entidad, provincia, asunto, texto;
    } casos[] = {
        {"EXPDATOS", "Labor", "", "Datos Parvel Labor", "Datos Parvel Labor "},
        {"EXPVORN", "Labor", "Toledo", "Datos Parvel Labor", "Datos Parvel Labor Toledo"},
        {"OTRO", "", "", "Datos Parvel ", "Datos Parvel  "},
    };
    for (const Caso &c : casos) {
        Correo::LimpiaGuion();
        Mensajes::LimpiaGuion();
        Mensaje(c.modo, c.entidad, exportado, c.provincia, [&](frmEmailSend &w) {
            EXPECT_FALSE(w.txtAdjunto()->isEnabled());
            // Here the field shows the full path, whereas a file chosen for an incident shows its
            // name only.
            EXPECT_EQ(w.txtAdjunto()->text(), exportado);
            EXPECT_EQ(w.Label2()->text(), "Texto del correo: ");
            EXPECT_EQ(w.txtAsunto()->text(), c.asunto);
            EXPECT_EQ(w.txtMsg()->toPlainText(), c.texto);
            // The attachment stays: clicking the label does nothing.
            QTest::mouseClick(w.lblAdjuntar(), Qt::LeftButton);
            EXPECT_TRUE(DialogoArchivo::Llamadas().isEmpty());
            if (c.modo == "EXPVORN")
                GuardaCaptura(w, "frmEmailSend_EXPVORN");
            w.cmdAceptarMsg()->click();
        });
        // In these modes the closing message speaks of the export, not of the mail as "Mensaje
        // enviado" does for an incident.
        EXPECT_EQ(TextosMostrados(), QStringList{"Exportación Terminada"}) << qPrintable(c.modo);
        ASSERT_EQ(Correo::Llamadas().size(), 1);
        EXPECT_EQ(Correo::Llamadas()[0].Argumentos,
                  (QStringList{"--utf8", "--subject", c.asunto, "--body", c.texto, "--attach", exportado,
                               "red@junta.es"}));
    }

    // Without xdg-email the mail program gets no file: the user is told
    // which to attach. A failure still ends with "Exportación Terminada".
    Correo::LimpiaGuion();
    // The first value false takes xdg-email away, so the message goes out as a mailto address
    // instead, which carries no file.
    Correo::FijaEscritorio({false, 0, true});
    Mensajes::LimpiaGuion();
    Mensaje("EXPDATOS", "Labor", exportado, QString(), [&](frmEmailSend &w) { w.cmdAceptarMsg()->click(); });
    EXPECT_EQ(TextosMostrados(), (QStringList{"El programa de correo ha recibido el mensaje sin el fichero adjunto "
                                              "(no se encuentra xdg-email). Adjúntelo a mano antes de enviarlo:\r"
                                                  + exportado,
                                              "Exportación Terminada"}));
    // Spaces in the subject are percent-encoded as %20. Only the start of the address is compared,
    // so the body is not checked here.
    EXPECT_TRUE(Correo::Llamadas().value(0).Direccion.startsWith("mailto:red@junta.es?subject=Datos%20Parvel%20Labor"));
    Correo::LimpiaGuion();
    // With the last value false too, the mailto address is not accepted either: the first message
    // is the failure instead of the advice to attach by hand.
    Correo::FijaEscritorio({false, 0, false});
    Mensajes::LimpiaGuion();
    Mensaje("EXPDATOS", "Labor", exportado, QString(), [&](frmEmailSend &w) { w.cmdAceptarMsg()->click(); });
    ASSERT_EQ(TextosMostrados().size(), 2);
    EXPECT_TRUE(TextosMostrados()[0].startsWith("No hay ningún programa de correo"));
    EXPECT_EQ(TextosMostrados()[1], "Exportación Terminada");
}

} // namespace
