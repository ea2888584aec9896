from hojas import *
filas = [[t('#'), t('Fecha'), t('Hora'), t('Temp. (°C)'), t('HR (%)')],
 [n('1'), fecha('2024-03-15'), hora('PT08H00M00S'), n('12.5'), n('80')],
 [n('2'), fecha('2024-03-15'), hora('PT14H30M15S'), n('21.25'), n('45.5')],
 [n('3'), fecha('2024-03-16'), hora('PT08H00M00S'), n('10'), n('85')],
 [n('4'), fecha('2024-03-16'), hora('PT14H30M00S'), n('19.75'), n('50')]]
open('registrador-tecleado.fods','w').write(fods(filas))
