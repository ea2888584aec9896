from hojas import *
filas = [
 [t('Texto'), t('Pérez, Juan')],
 [t('Número'), n('1234.5678')],
 [t('Fórmula'), f('=1/3', valor='0.333333333333333')],
 [t('Fórmula de texto'), f('=CONCATENATE("Norte, ";"2")', 'string', 'Norte, 2')],
 [t('Fecha'), fecha('2024-03-15')],
 [t('Hora'), hora('PT08H30M15S')],
 [t('Código postal'), n('4001', 'cp')],
 [t('Duración'), dur('PT26H15M00S')],
 [t('Lógico'), logico(True)],
 [t('Suma'), f('=[.B2]+1', valor='1235.5678')],
 [t('Fecha y hora'), fh('2024-03-15T08:30:00')],
]
open('valores.fods','w').write(fods(filas))
