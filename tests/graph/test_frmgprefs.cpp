/*
 * Checks the graph options dialog by what it changes: the picture drawn, the process-wide
 * Globales::OpcionesGraf and the settings stored for the crop. The tests open the graph window
 * with Abre and then the dialog with Opciones, whose steps run while the dialog is open. Colour,
 * font and file dialogs are scripted, so their answers are set before the button that asks for
 * them is pressed. One test compares measures of the picture before and after each accepted
 * option, another shows that leaving without accepting changes nothing, and a third reopens the
 * window to separate what is stored from what is not.
 */
#include "entornografica.h"

#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "graph/dibujografica.h"
#include "platform/ajustes.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// The options dialog opened from the graph window.
class FrmGPrefs : public EntornoGrafica
{
protected:
    // Runs pasos on the options dialog opened from the window's menu.
    static void Opciones(frmGraficas &w, const std::function<void(QDialog &)> &pasos)
    {
        // The handler has to be in place before the menu is triggered, because the steps run from
        // inside that call. The flag catches a menu that opens nothing, where the steps and their
        // checks would be skipped without a failure.
        bool abierto = false;
        AlAbrir([&](QDialog *d) {
            ASSERT_EQ(d->objectName(), "frmGPrefs");
            abierto = true;
            pasos(*d);
            // Steps that neither accept nor cancel leave the dialog open, and it is rejected here
            // so that the menu call can return.
            if (d->isVisible())
                d->reject();
        });
        w.findChild<QAction *>("mnuPrefs")->trigger();
        EXPECT_TRUE(abierto);
    }
    static void Acepta(QDialog &d) { d.findChild<QPushButton *>("cmdAceptar")->click(); }
    // Looking for QAbstractButton lets one helper press check boxes, option buttons and push
    // buttons alike.
    static void Pulsa(QDialog &d, const QString &nombre) { d.findChild<QAbstractButton *>(nombre)->click(); }
    static QImage Imagen(frmGraficas &w, const char *etiqueta)
    {
        return w.findChild<QLabel *>(QString::fromUtf8(etiqueta))->pixmap().toImage();
    }
    // The crop's stored settings as "key=value" lines.
    static QStringList Guardados()
    {
        // The list is read from the settings again at each call, so two calls around a dialog show
        // whether it wrote something.
        QStringList t;
        for (const auto &p : Ajustes::GetAllSettings(Ajustes::Programa(), Globales::NomCultivo))
            t << p.first + QLatin1Char('=') + p.second;
        return t;
    }
    // Every option as text, to compare two states.
    static QString Texto(const OpcionesGrafica &o)
    {
        // The arrays are read from index 1. Flags become digits, so with flags 3 to 7 set out of
        // eight the second group reads 00111110, and a failed comparison shows which option moved.
        QString t;
        for (size_t i = 1; i <= 4; ++i)
            t += o.OpcLeyendaGraf[i] ? QLatin1Char('1') : QLatin1Char('0');
        t += QLatin1Char('|');
        for (size_t i = 1; i <= 8; ++i)
            t += o.OpcBoolGraf[i] ? QLatin1Char('1') : QLatin1Char('0');
        for (size_t i = 1; i <= 4; ++i) {
            const Fuente &f = o.FuentesGraf[i];
            t += QStringLiteral("|%1 %2 %3 %4").arg(f.Nombre_F).arg(f.Tamaño_F).arg(f.Negrita_F).arg(f.Italica_F);
        }
        return t + QStringLiteral("|%1|%2|%3|%4|%5%6")
                       .arg(o.TextoPieGrafica)
                       .arg(o.ColorPieGrafica)
                       .arg(o.ColorFondoGraf)
                       .arg(o.ImagenFondoGraf)
                       .arg(o.DivisionesVertGraf)
                       .arg(o.DivisionesHoriGraf);
    }
    QString ImagenDePrueba(const char *nombre, const QColor &color)
    {
        const QString ruta = QDir(Carpeta()).filePath(QString::fromUtf8(nombre));
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(color);
        // The format is given by name and does not depend on the suffix. The path is what the
        // scripted file dialog will answer.
        EXPECT_TRUE(img.save(ruta, "BMP"));
        return ruta;
    }
};

} // namespace

// Each accepted option changes the graph drawn: the measure of each case
// grows or shrinks against the graph drawn before it.
TEST_F(FrmGPrefs, CadaOpcionAceptadaCambiaLaGraficaCompuesta)
{
    const QString azul = ImagenDePrueba("azul.bmp", Qt::blue);
    struct Caso {
        const char *nombre;
        std::function<void(QDialog &)> cambia;
        std::function<double(frmGraficas &)> mide;
        // +1 when the measure has to grow and -1 when it has to shrink. The comparison is strict,
        // so an option without effect on the picture fails its case.
        int sentido;
    };
    // Read two pixels inside the corner, away from the border that the flat graph case measures at
    // (0, 0).
    const auto pixel = [](frmGraficas &w) { return w.ImagenGrafica().pixelColor(2, 2); };
    const auto alto = [](frmGraficas &w) { return int(w.Contenido().Dibujo.AltoGraf); };
    // Dark pixels of the plot: dates written over the rain bars add them.
    const auto oscuros = [&](frmGraficas &w) {
        // The outermost row and column on each side are left out so that the frame does not count.
        // The plot height is asked for again at each measure, since an option may have changed it.
        const QImage img = w.ImagenGrafica();
        int n = 0;
        for (int y = 1; y < alto(w) - 1; ++y)
            for (int x = 1; x < img.width() - 1; ++x)
                n += qGray(img.pixel(x, y)) < 64;
        return double(n);
    };
    // The cases run in this order on one window and nothing is undone between them, so each is
    // measured on top of those before it. Moving a case can change what its measure sees.
    const Caso casos[] = {
        {"fondo blanco", [](QDialog &d) { Pulsa(d, "optColor15"); },
         [&](frmGraficas &w) { return double(qGray(pixel(w).rgb())); }, +1},
        {"sin divisiones", [](QDialog &d) { Pulsa(d, "chkLinHori"); Pulsa(d, "chkLinVert"); },
         [&](frmGraficas &w) {
             // Dark dots on the first grid row and on the first month line.
             const QImage img = w.ImagenGrafica();
             // The first grid row lies a tenth of the way down: a plot 400 pixels high has it at
             // row 40.
             const int y = int(std::lround(alto(w) / 10.0));
             // Days count from 1, so one is taken off before scaling. If February starts on day 32
             // and a day takes 3 pixels, its line is at 31 * 3 = 93.
             const int x = int(std::lround((InicioMesCampania(2, 2024) - 1) * double(w.Contenido().Dibujo.AnchoDiaGraf)));
             int n = 0;
             for (int i = 1; i < img.width() - 1; ++i)
                 n += qGray(img.pixel(i, y)) < 64;
             for (int j = 1; j < alto(w) - 1; ++j)
                 n += qGray(img.pixel(x, j)) < 64;
             return double(n);
         },
         -1},
        {"pie en rojo", [](QDialog &d) {
             Pulsa(d, "chkPrefBoolG2");
             d.findChild<QLineEdit *>("txtPieGraf")->setText("Pie de prueba");
             // The answer is set before the press because the button asks for the colour at once.
             // With no answer waiting, the dialog counts as cancelled.
             DialogoArchivo::RespondeColor(Qt::red);
             Pulsa(d, "cmdPieColor");
         },
         [&](frmGraficas &w) {
             const QImage img = w.ImagenGrafica();
             int n = 0;
             // The footer is looked for below the plot. The limits on the three channels let
             // softened letter edges count as red while black, white and grey do not.
             for (int y = alto(w) + 1; y < img.height(); ++y)
                 for (int x = 0; x < img.width(); ++x)
                 {
                     const QColor c = img.pixelColor(x, y);
                     n += c.red() > 200 && c.green() < 90 && c.blue() < 90;
                 }
             return double(n);
         },
         +1},
        {"cabecera sin borde", [](QDialog &d) { Pulsa(d, "chkPrefBoolG4"); },
         [](frmGraficas &w) { return double(qGray(Imagen(w, "pctTitulo").pixel(0, 0))); }, +1},
        {"gráfica plana", [](QDialog &d) { Pulsa(d, "chkPrefBoolG7"); },
         [&](frmGraficas &w) { return double(qGray(w.ImagenGrafica().pixel(0, 0))); }, -1},
        {"leyenda en 3D", [](QDialog &d) { Pulsa(d, "chkPrefBoolG8"); },
         [](frmGraficas &w) { return double(qGray(Imagen(w, "pctLeyenda2").pixel(0, 0))); }, +1},
        {"leyenda sin escala", [](QDialog &d) { Pulsa(d, "chkPrefBoolG3"); },
         [](frmGraficas &w) { return double(Imagen(w, "pctLeyenda2").width()); }, -1},
        {"fuente de la leyenda", [](QDialog &d) {
             d.findChild<QComboBox *>("cmbDestinoFont")->setCurrentIndex(0);
             DialogoArchivo::RespondeFuente(QFont(QStringLiteral("Liberation Sans"), 16));
             Pulsa(d, "cmdSelFont");
         },
         [](frmGraficas &w) { return double(Imagen(w, "pctLeyenda2").height()); }, +1},
        {"fuente de las escalas", [](QDialog &d) {
             d.findChild<QComboBox *>("cmbDestinoFont")->setCurrentIndex(1);
             DialogoArchivo::RespondeFuente(QFont(QStringLiteral("Liberation Serif"), 14, QFont::Bold));
             Pulsa(d, "cmdSelFont");
         },
         [](frmGraficas &w) {
             const QFont f = w.findChild<QLabel *>("lblEscala1")->font();
             // Size and weight go into one number: 14 points in bold gives 114, so losing the bold
             // would show as well as losing the size.
             return double(f.pointSize() + (f.bold() ? 100 : 0));
         },
         +1},
        {"fecha sobre barras", [](QDialog &d) { Pulsa(d, "chkPrefBoolG1"); }, oscuros, +1},
        {"fuente de las operaciones", [](QDialog &d) {
             // No operations are drawn in this test. The measure relies on the dates over the
             // bars, which the case before has just switched on, and they get darker in a larger
             // bold font.
             d.findChild<QComboBox *>("cmbDestinoFont")->setCurrentIndex(2);
             DialogoArchivo::RespondeFuente(QFont(QStringLiteral("Liberation Sans"), 14, QFont::Bold));
             Pulsa(d, "cmdSelFont");
         },
         oscuros, +1},
        {"imagen de fondo", [&](QDialog &d) {
             // This case has to stay last. Qt gives pure blue a grey of 255 * 5 / 32 = 39, under
             // the limit of 64, so a blue background would fill the dark pixel count used by the
             // cases above.
             Pulsa(d, "optFondo1");
             DialogoArchivo::RespondeRuta(azul);
             Pulsa(d, "cmdSelImagen");
         },
         [&](frmGraficas &w) { return double(pixel(w).blue() - pixel(w).red()); }, +1},
    };
    Abre([&](frmGraficas &w) {
        ASSERT_TRUE(w.findChild<QAction *>("mnuPrefs")->isEnabled());
        EXPECT_TRUE(w.findChild<QAction *>("Prefs")->isEnabled());
        Elige(w, "cmbMuestreos", "Plagas");
        Representa(w);
        Representa(w);
        // Rain, drawn as bars.
        Elige(w, "cmbTipoDatos", "CLIMÁTICOS");
        Elige(w, "cmbAñoEstac", "2024");
        Elige(w, "cmbDClima", "Precipitación (mm)");
        Representa(w);
        ASSERT_EQ(w.Contenido().Curvas.size(), 3u);
        ASSERT_EQ(w.Contenido().Curvas[2].TipoGraf_C, 1);
        // The enlarged legend supplies the image that three of the cases measure, so it has to be
        // showing before the loop starts.
        w.findChild<QPushButton *>("cmdMaxLeyenda")->click();
        ASSERT_TRUE(w.findChild<QLabel *>("pctLeyenda2")->isVisible());
        w.findChild<QAction *>("mnuRotulaEsc")->trigger();
        w.findChild<QLineEdit *>("txtRotulo1")->setText("Capturas");
        // The button is looked up inside the frame, because a search from the window would take
        // the first one of that name.
        w.findChild<QFrame *>("fraRotulos")->findChild<QPushButton *>("cmdAceptar")->click();
        for (const Caso &c : casos) {
            const double antes = c.mide(w);
            Opciones(w, [&](QDialog &d) {
                c.cambia(d);
                Acepta(d);
            });
            const double despues = c.mide(w);
            if (c.sentido > 0)
                EXPECT_GT(despues, antes) << c.nombre;
            else
                EXPECT_LT(despues, antes) << c.nombre;
        }
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        GuardaCaptura(w, "frmgprefs_grafica.png");
        // The legend flags give the next curve's default legend.
        Opciones(w, [](QDialog &d) {
            // Two flags are switched off. The curves already drawn keep the legend they were
            // given, so Curvas[0] still opens with "Jaé2024", while the new Curvas[3] lacks both
            // that part and "Plagas".
            Pulsa(d, "chkGLeyen1");
            Pulsa(d, "chkGLeyen4");
            Acepta(d);
        });
        Elige(w, "cmbTipoDatos", "MUESTREOS");
        Representa(w);
        ASSERT_EQ(w.Contenido().Curvas.size(), 4u);
        EXPECT_TRUE(w.Contenido().Curvas[0].Leyend_C.startsWith("Jaé2024 Baeza"));
        const QString &nueva = w.Contenido().Curvas[3].Leyend_C;
        EXPECT_TRUE(nueva.startsWith("Baeza Parcela Baeza 1 ")) << nueva.toStdString();
        EXPECT_FALSE(nueva.contains("Plagas")) << nueva.toStdString();
    });
}

// Cancelar and the close box leave every option and every stored key as
// they were, whatever was changed in the dialog.
TEST_F(FrmGPrefs, CancelarDejaLasOpcionesYLosAjustes)
{
    const QString azul = ImagenDePrueba("azul.bmp", Qt::blue);
    Abre([&](frmGraficas &w) {
        const QString opciones = Texto(Globales::OpcionesGraf);
        const QStringList ajustes = Guardados();
        const QImage grafica = w.ImagenGrafica();
        // The first pass leaves by Cancelar and the second by the close box. Both are compared
        // with the state taken before the loop.
        for (const bool cierre : {false, true}) {
            Opciones(w, [&](QDialog &d) {
                // Number 6 is left out because its box is disabled and a click on it would do
                // nothing.
                for (int i : {1, 2, 3, 4, 5, 7, 8})
                    Pulsa(d, QStringLiteral("chkPrefBoolG%1").arg(i));
                for (int i = 1; i <= 4; ++i)
                    Pulsa(d, QStringLiteral("chkGLeyen%1").arg(i));
                Pulsa(d, "chkLinHori");
                Pulsa(d, "chkLinVert");
                Pulsa(d, "optColor15");
                d.findChild<QLineEdit *>("txtPieGraf")->setText("Otro pie");
                DialogoArchivo::RespondeColor(Qt::green);
                Pulsa(d, "cmdPieColor");
                DialogoArchivo::RespondeFuente(QFont(QStringLiteral("Liberation Mono"), 20));
                Pulsa(d, "cmdFuentePie");
                for (int f = 0; f < 3; ++f) {
                    d.findChild<QComboBox *>("cmbDestinoFont")->setCurrentIndex(f);
                    DialogoArchivo::RespondeFuente(QFont(QStringLiteral("Liberation Serif"), 18));
                    Pulsa(d, "cmdSelFont");
                }
                Pulsa(d, "optFondo1");
                DialogoArchivo::RespondeRuta(azul);
                Pulsa(d, "cmdSelImagen");
                if (cierre)
                    d.close();
                else
                    Pulsa(d, "cmdCancelar");
            });
            // No answer may be left over: one still waiting would mean that a button did not open
            // its dialog and that part of the changes was not tried.
            EXPECT_EQ(DialogoArchivo::Pendientes(), 0);
            EXPECT_EQ(Texto(Globales::OpcionesGraf), opciones) << cierre;
            EXPECT_EQ(Guardados(), ajustes) << cierre;
            EXPECT_EQ(w.ImagenGrafica(), grafica) << cierre;
        }
    });
}

// What the dialog stores reads back at the next opening of the graph window;
// what it does not store lasts until the window closes, the background
// picture until the process ends.
TEST_F(FrmGPrefs, LasOpcionesGuardadasSeLeenAlAbrirDeNuevo)
{
    const QString azul = ImagenDePrueba("azul.bmp", Qt::blue);
    Abre([&](frmGraficas &w) {
        Opciones(w, [&](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), "Opciones Gráficas");
            // Defaults with nothing stored.
            for (int i : {3, 4, 5, 6, 7})
                EXPECT_TRUE(d.findChild<QCheckBox *>(QStringLiteral("chkPrefBoolG%1").arg(i))->isChecked()) << i;
            for (int i : {1, 2, 8})
                EXPECT_FALSE(d.findChild<QCheckBox *>(QStringLiteral("chkPrefBoolG%1").arg(i))->isChecked()) << i;
            EXPECT_FALSE(d.findChild<QCheckBox *>("chkPrefBoolG6")->isEnabled());
            EXPECT_TRUE(d.findChild<QRadioButton *>("optColor7")->isChecked());
            EXPECT_TRUE(d.findChild<QRadioButton *>("optFondo0")->isChecked());
            EXPECT_FALSE(d.findChild<QPushButton *>("cmdSelImagen")->isEnabled());
            EXPECT_TRUE(d.findChild<QWidget *>("Frame3")->isHidden());
            EXPECT_EQ(d.findChild<QTabWidget *>("TabStrip1")->currentIndex(), 0);
            auto *tabs = d.findChild<QTabWidget *>("TabStrip1");
            GuardaCaptura(d, "frmgprefs_1.png");
            for (int t = 1; t < tabs->count(); ++t) {
                tabs->setCurrentIndex(t);
                GuardaCaptura(d, QStringLiteral("frmgprefs_%1.png").arg(t + 1));
            }
            tabs->setCurrentIndex(0);

            // Clearing the header border clears its 3-D look, which stays
            // cleared when the border comes back.
            Pulsa(d, "chkPrefBoolG4");
            EXPECT_FALSE(d.findChild<QCheckBox *>("chkPrefBoolG5")->isChecked());
            Pulsa(d, "chkPrefBoolG4");
            EXPECT_FALSE(d.findChild<QCheckBox *>("chkPrefBoolG5")->isChecked());
            Pulsa(d, "chkPrefBoolG1");
            Pulsa(d, "chkPrefBoolG2");
            EXPECT_FALSE(d.findChild<QWidget *>("Frame3")->isHidden());
            Pulsa(d, "chkPrefBoolG8");
            Pulsa(d, "chkGLeyen1");
            Pulsa(d, "chkGLeyen4");
            Pulsa(d, "chkLinVert");
            Pulsa(d, "optColor15");
            d.findChild<QLineEdit *>("txtPieGraf")->setText("Cooperativa de Baeza");
            // Blue is stored with its byte on top, 255 * 65536 = 16711680, the number expected in
            // COLORPIEGRAF below.
            DialogoArchivo::RespondeColor(QColor(0, 0, 255));
            Pulsa(d, "cmdPieColor");
            // A cancelled colour dialog keeps the colour chosen.
            Pulsa(d, "cmdPieColor");
            DialogoArchivo::RespondeFuente(QFont(QStringLiteral("Liberation Serif"), 12, QFont::Bold, true));
            Pulsa(d, "cmdFuentePie");
            tabs->setCurrentIndex(2);
            GuardaCaptura(d, "frmgprefs_pie.png");
            tabs->setCurrentIndex(0);
            // Combo entries count from 0 and fonts from 1, so entry 2 edits FuentesGraf[3]. The
            // sample has to follow the combo: back on entry 0 it shows that entry's own font and
            // not the one just chosen.
            d.findChild<QComboBox *>("cmbDestinoFont")->setCurrentIndex(2);
            DialogoArchivo::RespondeFuente(QFont(QStringLiteral("Liberation Mono"), 11));
            Pulsa(d, "cmdSelFont");
            EXPECT_EQ(d.findChild<QLabel *>("lblMuestra")->font().family(), "Liberation Mono");
            d.findChild<QComboBox *>("cmbDestinoFont")->setCurrentIndex(0);
            EXPECT_EQ(d.findChild<QLabel *>("lblMuestra")->font().family(), "Liberation Sans");
            Pulsa(d, "optFondo1");
            EXPECT_TRUE(d.findChild<QPushButton *>("cmdSelImagen")->isEnabled());
            EXPECT_FALSE(d.findChild<QRadioButton *>("optColor7")->isEnabled());
            DialogoArchivo::RespondeRuta(azul);
            Pulsa(d, "cmdSelImagen");
            EXPECT_EQ(d.findChild<QLabel *>("pctFondo")->pixmap().toImage().pixelColor(2, 2), QColor(Qt::blue));
            GuardaCaptura(d, "frmgprefs_imagen.png");
            Acepta(d);
        });
        const OpcionesGrafica &o = Globales::OpcionesGraf;
        EXPECT_TRUE(o.OpcBoolGraf[1]);
        EXPECT_EQ(o.FuentesGraf[3].Nombre_F, "Liberation Mono");
        EXPECT_EQ(o.ImagenFondoGraf, azul);
    });
    // Read once the window has closed. PrefsLeyenda is 0110 because flags 1 and 4 were switched
    // off, and BORDECABEC is True beside BORDECABEC3D False because the border was pressed twice
    // and its 3-D look did not return.
    const QStringList guardados = Guardados();
    for (const char *c : {"PrefsLeyenda=0110", "SALEPIEGRAF=True", "ESCALLEYEN=True", "BORDECABEC=True",
                          "BORDECABEC3D=False", "BORDEGRAFC3D=True", "BORDELEYEN3D=True", "ColorFONDOGr=15",
                          "TEXTPIEGRAF=Cooperativa de Baeza", "COLORPIEGRAF=16711680",
                          "FTIPOPIEGRAF=Liberation Serif", "FITALPIEGRAF=True", "FNEGRPIEGRAF=True",
                          "FTAMAPIEGRAF=12", "LinVert=False", "LinHori=True"})
        EXPECT_TRUE(guardados.contains(QString::fromUtf8(c))) << c;
    // The picture is not among the stored options, so its file name must not turn up under some
    // other key either.
    for (const QString &g : guardados)
        EXPECT_FALSE(g.contains("azul.bmp")) << g.toStdString();

    // The next opening reads the stored options back; the date over bars
    // and the fonts 1 to 3 start again, the picture stays.
    const QString aceptadas = Texto(Globales::OpcionesGraf);
    Abre([&](frmGraficas &) {
        // The expected state is built from the settings alone, with the picture put in by hand
        // because it is not stored. The result has to differ from the accepted text, which proves
        // that the unstored options did start again.
        OpcionesGrafica esperadas;
        LeePrefsGraficas(esperadas);
        esperadas.ImagenFondoGraf = azul;
        EXPECT_EQ(Texto(Globales::OpcionesGraf), Texto(esperadas));
        EXPECT_NE(Texto(Globales::OpcionesGraf), aceptadas);
        const OpcionesGrafica &o = Globales::OpcionesGraf;
        EXPECT_FALSE(o.OpcBoolGraf[1]);
        EXPECT_EQ(o.FuentesGraf[3].Nombre_F, "MS Sans Serif");
        EXPECT_EQ(o.FuentesGraf[4].Nombre_F, "Liberation Serif");
        EXPECT_EQ(o.FuentesGraf[4].Tamaño_F, 12);
        EXPECT_EQ(o.TextoPieGrafica, "Cooperativa de Baeza");
        EXPECT_EQ(o.ColorFondoGraf, 15);
        EXPECT_EQ(o.ImagenFondoGraf, azul);
    });

    // A picture that is not one is refused; "Usar color de fondo" before
    // Aceptar takes the picture away.
    const QString falsa = QDir(Carpeta()).filePath("falsa.bmp");
    {
        // The text begins with the letters of a BMP file, so the picture has to be refused for its
        // contents. The block closes the file before the dialog reads it.
        QFile f(falsa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM no es una imagen");
    }
    Abre([&](frmGraficas &w) {
        Opciones(w, [&](QDialog &d) {
            EXPECT_TRUE(d.findChild<QRadioButton *>("optFondo1")->isChecked());
            EXPECT_TRUE(d.findChild<QRadioButton *>("optColor15")->isChecked());
            EXPECT_FALSE(d.findChild<QWidget *>("Frame3")->isHidden());
            EXPECT_EQ(d.findChild<QLineEdit *>("txtPieGraf")->text(), "Cooperativa de Baeza");
            // The dialog opens with the earlier picture in use. After the refusal, accepting
            // leaves no picture at all, so the old one does not come back.
            DialogoArchivo::RespondeRuta(falsa);
            Pulsa(d, "cmdSelImagen");
            ASSERT_FALSE(Mensajes::Mostrados().isEmpty());
            EXPECT_EQ(Mensajes::Mostrados().last().texto, "Imagen no Valida");
            Acepta(d);
        });
        EXPECT_EQ(Globales::OpcionesGraf.ImagenFondoGraf, "");
        // The picture is put back directly so that the next opening has one to take away through
        // the colour option.
        Globales::OpcionesGraf.ImagenFondoGraf = azul;
        Opciones(w, [&](QDialog &d) {
            Pulsa(d, "optFondo0");
            EXPECT_TRUE(d.findChild<QRadioButton *>("optColor7")->isEnabled());
            Acepta(d);
        });
        EXPECT_EQ(Globales::OpcionesGraf.ImagenFondoGraf, "");
        // Colour 15 was accepted earlier, so the plot under the removed picture is white.
        EXPECT_EQ(w.ImagenGrafica().pixelColor(2, 2), QColor(Qt::white));
    });
}

// Without the options window installed its menu entry and toolbar button
// are disabled.
TEST_F(FrmGPrefs, SinLaVentanaDeOpcionesSuMenuYSuBotonEstanDesactivados)
{
    // The entry is emptied before the window opens, and the window has to open without it.
    Ventanas().PreferenciasGrafica.Vaciar();
    Abre([](frmGraficas &w) {
        EXPECT_FALSE(w.findChild<QAction *>("mnuPrefs")->isEnabled());
        EXPECT_FALSE(w.findChild<QAction *>("Prefs")->isEnabled());
    });
}
