17,12,2026,"PARVELCLIMA","ver2.0"
"04","Almer¡a","N¡jar","AL0001",2024
2
"Temperatura m xima (§C)"
TempMax
"Precipitaci¢n (mm)"
Pluviom
1,15.2,0
2,14.8,12.6
3,16,-99
