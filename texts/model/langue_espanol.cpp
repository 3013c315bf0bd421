/*
 * Provides the Spanish wording as a constant table, with TextesEspanol as the way in from other
 * source files. The data is split into messages, where a body is paired with a heading, and single
 * strings for status lines, hints and field labels. The caller receives a reference to the
 * complete set and selects by number, so the order of the entries is the contract between this
 * table and its users. That order has to stay in step with the German and English tables, since a
 * shift in one of them would show a wrong text in that language without any error.
 */
#include "texts/model/textes.h"

// Spanish wording. Messages 4, 6, 12 and 38 have always read this way in Spanish, missing accents
// and odd grammar included: users and documentation quote them. The rest translates the French
// texts, with the same line breaks and the same blanks where a label lays the text out.

namespace {

// Many messages come in near-identical sets whose order carries the meaning. In 26 and 27, 31 and
// 32, and 46 and 47, the first is about an origin switch and the second about a limit switch; 21,
// 58 and 59 cover heating, speed and cut width. Swapping two of them still compiles but sends the
// operator to the wrong cause. In the status list, a lost comma would join two labels and move the
// later ones up by one: 31 would become "Velocidad:Duración:" and 32 the text of 33. The accented
// letters, "¿", "¡" and "º" require the file's encoding to match what the compiler expects.
const TextesLangue Espanol = {
    {{
        /* 1 */ {"Dos puntos consecutivos coinciden.\r\nImposible definir un desplazamiento.",
                 "Cálculo imposible."},
        /* 2 */
        {"La carpeta \\Bibliotheque no existe; se va a crear, pero estará vacía: ¡le toca a usted "
         "llenarla!",
         "Inicialización de la biblioteca"},
        /* 3 */
        {"El fichero \"Tarvelo.ini\" contiene claves que empiezan por \"NbrPasToOri...\".\r\n"
         "Estas claves ya no son válidas y se van a sustituir por las \r\nnuevas claves de tipo "
         "\"MmToOri...\" para que Tarvelo pueda funcionar correctamente.",
         "Versión antigua del .ini"},
        /* 4 */
        {"El valor de calentamiento memorizado con una materia, sobrepasa el valor máximo posible "
         "de la maquina.\r\nEl calentamiento será sujeto al valor máximo.",
         "Calentamiento demasiado alto"},
        /* 5 */
        {"El fichero VexlorComm.dll de su ordenador es demasiado antiguo.\r\nTarvelo no puede "
         "funcionar.\r\nDescargue la última versión y vuelva a iniciar el programa.",
         "Comunicación con la máquina imposible"},
        /* 6 */
        {"El arranque del interface USB da problemas\r\nEl acceso a las funciones de recorte "
         "puede no hacerse",
         "Problema de arranque del interpolador."},
        /* 7 */
        {"No se ha encontrado el fichero VexlorCom.dll,\r\ninstálelo en su ordenador, en el lugar "
         "correcto.\r\nEl corte quedará desactivado.",
         "Comunicación con la máquina imposible"},
        /* 8 */
        {"Parece que la máquina no está en la posición de aparcamiento.\r\n¿Desea iniciar el "
         "procedimiento de aparcamiento de la mesa y del hilo antes de salir del programa?",
         "Cierre de Tarvelo"},
        /* 9 */
        {"Desconecte la alimentación de la máquina antes de salir del programa.\r\nCompruebe "
         "también que su proyecto está guardado.\r\n\r\n¿Confirma el cierre de la aplicación?",
         "Cierre de Tarvelo"},
        /* 10 */
        {"Error de lectura: no se puede representar este fichero.", "Error de lectura del fichero"},
        /* 11 */ {"¿Desea guardar el proyecto actual?", "Nuevo proyecto"},
        /* 12 */
        {"Extensión del fichero no valida. Tarvelo solo abre los .zpj, .dxf, .dat, .plt, .eps (y "
         ".txt con las coordenadas de los puntos y coma separados).",
         "Apertura imposible"},
        /* 13 */
        {"Ha cortado en el primer punto de un perfil: no se puede cortar en ese lugar.",
         "Operación imposible"},
        /* 14 */
        {"Ha cortado en el último punto de un perfil: no se puede cortar en ese lugar.",
         "Operación imposible"},
        /* 15 */ {"Introduzca un número decimal positivo o negativo.", "Error de entrada"},
        /* 16 */
        {"La operación solicitada es imposible: una dimensión es igual a cero.",
         "Cálculo imposible"},
        /* 17 */
        {"Se ha sobrepasado la zona útil de la máquina; el proyecto se recorta automáticamente.",
         "Recorrido excedido"},
        /* 18 */
        {"El nombre de esta materia ya existe. ¿Sobrescribir los valores?",
         "Modificación de una materia"},
        /* 19 */ {"Esta línea no se puede borrar.", "Operación imposible"},
        /* 20 */ {"¿Confirma el borrado de este material?", "Borrar un material"},
        /* 21 */
        {"Hay un problema: el valor de calentamiento de la materia elegida no está dentro de los "
         "límites previstos.",
         "Valor incorrecto"},
        /* 22 */ {"Emparejamiento", "Interface USB detectado"},
        /* 23 */
        {"¿Ejecutar el procedimiento de retorno a la posición de reposo?",
         "Confirmación de seguridad"},
        /* 24 */ {"El hilo está en la posición de reposo.", "Retorno efectuado"},
        /* 25 */ {"La operación se ha cancelado.", "Parada de emergencia"},
        /* 26 */
        {"El circuito de los interruptores de origen está abierto.\r\nEsto no es normal.\r\nHay "
         "que liberar los interruptores girando los motores a mano\r\n(corte la alimentación si "
         "se resisten).",
         "Fuera de recorrido"},
        /* 27 */
        {"El circuito de los interruptores de fin de carrera está abierto.\r\nEsto no es "
         "normal.\r\nHay que liberar los interruptores girando los motores a mano\r\n(corte la "
         "alimentación si se resisten).",
         "Fuera de recorrido"},
        /* 28 */ {"¿Desplazar a la posición de aparcamiento?", "Confirmación de seguridad"},
        /* 29 */ {"Posición de aparcamiento alcanzada.", "Movimiento efectuado"},
        /* 30 */
        {"Los interruptores de la tabla actual no están activos.",
         "Imposible realizar el procedimiento."},
        /* 31 */
        {"Un interruptor de fin de carrera está abierto, el procedimiento no puede "
         "comenzar.\r\nLibere todos los interruptores girando las varillas roscadas a mano.",
         "Imposible realizar el procedimiento."},
        /* 32 */
        {"Un interruptor de origen está abierto, el procedimiento no puede comenzar.\r\nLibere "
         "todos los interruptores girando las varillas roscadas a mano.",
         "Imposible realizar el procedimiento."},
        /* 33 */
        {"Hay un problema: parece que hacen falta más de 2mm para salir de los interruptores. Se "
         "va a intentar de nuevo...",
         "Búsqueda del origen"},
        /* 34 */
        {"Los interruptores siguen abiertos. La puesta en origen no es posible, revise la "
         "máquina.",
         "Búsqueda del origen"},
        /* 35 */
        {"Calentamiento y movimientos detenidos al pulsar el botón STOP de la máquina.",
         "Parada de emergencia"},
        /* 36 */ {"Se produjo un problema al calcular el tiempo de corte.", "Cancelación"},
        /* 37 */
        {"No hay ningún trazado cargado.\r\nImposible acceder a los parámetros de corte",
         "Operación imposible"},
        /* 38 */ {"Si los valores de la memoria por los valores se muestra?", "Material"},
        /* 39 */
        {"Corte terminado, hilo en posición de reposo, calentamiento apagado.",
         "máquina disponible"},
        /* 40 */
        {"¡Atención, el calentamiento no está apagado!", "Problema de comunicación con la máquina"},
        /* 41 */
        {"Se ha pulsado el botón Stop antes del inicio del movimiento.\r\nEl calentamiento está "
         "apagado.",
         "Parada durante el calentamiento"},
        /* 42 */ {"Se ha pulsado el botón STOP, operación cancelada.", "Parada de emergencia"},
        /* 43 */
        {"Atención, el hilo no está en su posición de reposo.", "Parada en la zona útil"},
        /* 44 */ {"El hilo está en la posición de reposo.", "Retorno efectuado"},
        /* 45 */
        {"Un interruptor está abierto, el corte no puede comenzar.\r\nLibere todos los "
         "interruptores girando las varillas roscadas a mano.",
         "Imposible realizar el corte."},
        /* 46 */
        {"Se ha abierto un interruptor de puesta en origen. Esto no es normal: libere la pieza y "
         "vuelva a hacer el origen.",
         "¡Parada durante el corte!"},
        /* 47 */
        {"Se ha abierto un interruptor de fin de carrera. Esto no es normal: libere la pieza y "
         "vuelva a hacer el origen.",
         "¡Parada durante el corte!"},
        /* 48 */
        {"Se ha pulsado el botón de parada de emergencia: se cancela el corte.",
         "¡Parada durante el corte!"},
        /* 49: room only, no text */ {"", ""},
        /* 50 */ {"Copia cancelada", "Copia de ficheros"},
        /* 51 */ {"Los ficheros se han copiado en la ubicación solicitada.", "Copia de ficheros"},
        /* 52 */
        {"Se ha sobrepasado la zona útil de la máquina; el proyecto se recorta automáticamente.",
         "Recorrido excedido"},
        /* 53 */ {"No hay ningún trazado en el bloque.", "Operación imposible"},
        /* 54 */ {"Operación imposible.", "Cancelación"},
        /* 55 */
        {"Clic derecho en el punto del zoom\r\ny luego rueda del ratón\r\no flechas arriba y "
         "abajo del teclado.",
         "Zoom"},
        /* 56 */
        {"El valor de velocidad memorizado con una materia sobrepasa el valor máximo posible de "
         "la máquina.\r\nLa velocidad se limitará al valor máximo.",
         "Velocidad demasiado alta"},
        /* 57 */
        {"El nombre de esta materia ya está en memoria (modo Experto).\r\n¿Sobrescribir los "
         "valores?",
         "Modificación de una materia"},
        /* 58 */
        {"Hay un problema: el valor de velocidad de la materia elegida no está dentro de los "
         "límites previstos.",
         "Valor incorrecto"},
        /* 59 */
        {"Hay un problema: el valor de ancho de corte de la materia elegida no está dentro de "
         "los límites previstos.",
         "Valor incorrecto"},
    }},
    {{
        /* 1 */ "Haga clic en un punto de un trayecto para dividirlo en dos trayectos.",
        /* 2 */ "Haga clic en el nuevo punto de entrada",
        /* 3 */ "Ángulo (°):",
        /* 4 */ "Ctrl=centrar, Mayús=proporción, Alt=espejo",
        /* 5 */ "Selección: ",
        /* 6 */ " Ningún contorno visible. Seleccione un fichero de la biblioteca. ",
        /* 7 */
        " Ningún contorno bajo el puntero. Haga doble clic \r\n  en un contorno o arrástrelo al "
        "bloque.",
        /* 8 */
        " Ningún contorno transferido al bloque. Seleccione un fichero de la \r\n  biblioteca y "
        "luego haga doble clic en un contorno o arrástrelo aquí.",
        /* 9 */ "Según X: ",
        /* 10 */ " mm - Según Y: ",
        /* 11 */ "Retorno automático a la posición de reposo",
        /* 12 */ "Búsqueda de los interruptores",
        /* 13 */ "Desplazamiento hacia la posición de reposo",
        /* 14 */ "Posición de reposo",
        /* 15 */ "Preparación para el aparcamiento",
        /* 16 */ "Desplazamiento hacia la posición de aparcamiento",
        /* 17 */ "Posición de reposo",
        /* 18 */ "EL HILO SE DESPLAZA",
        /* 19 */ "EL HILO SE CALIENTA",
        /* 20 */ "CALENTAMIENTO DEL HILO",
        /* 21 */ "incluidos ",
        /* 22 */ " s. de calentamiento.",
        /* 23 */ "Calentamiento: ",
        /* 24 */ "Procedimiento de vuelta al origen",
        /* 25 */ "Parada en el segmento n.º ",
        /* 26 */ "Retorno a la posición de reposo",
        /* 27 */ "Posición de reposo",
        /* 28 */ "Calentamiento del hilo",
        /* 29 */ "Corte segmento n.º",
        /* 30 */ "Control del hilo",
        /* 31 */ "Velocidad:",
        /* 32 */ "Duración:",
        /* 33 */ "Retorno automático vertical",
        /* 34 */ "Retorno automático horizontal",
        /* 35 */ "Origen vertical alcanzado",
        /* 36 */ "Imagen en color o en escala de grises",
        /* 37 */ "Imagen en blanco y negro",
        /* 38 */ "Origen horizontal alcanzado",
    }},
};

} // namespace

// Hands out the Spanish table under the same signature as TextesDeutsch and TextesEnglish, so the
// choice of language can be made once and the resulting reference used alike from then on. A
// reference cannot be rebound to another table, though: code that lets the user switch language
// while running has to hold a pointer or call the matching function again. Texts already copied
// from one table do not change when another is chosen.
const TextesLangue &TextesEspanol()
{
    // No null check is needed on the result, as it refers to an object defined in this source
    // file. Its lifetime is that of the program's static data, so the caller may keep the
    // reference but has nothing to release.
    return Espanol;
}
