# SPDX-License-Identifier: MIT
# cmake -DSOX=<sox> -DSOUND_DIR=<folder> -DOUT_DIR=<folder> -P sounds.cmake
#
# One spectrogram PNG per sound and music file of the game, named after the
# file, and (when ImageMagick's montage is there) one sheet of them all.
if(NOT SOX)
  message(FATAL_ERROR "preview: sox not found (install the package sox)")
endif()
file(GLOB sounds ${SOUND_DIR}/*.wav ${SOUND_DIR}/*.ogg)
if(NOT sounds)
  message(FATAL_ERROR "preview: no sounds in ${SOUND_DIR}")
endif()
file(MAKE_DIRECTORY ${OUT_DIR})
set(pngs "")
foreach(f ${sounds})
  get_filename_component(name ${f} NAME)
  set(png ${OUT_DIR}/${name}.png)
  execute_process(COMMAND ${SOX} ${f} -n spectrogram -t ${name} -x 800 -y 257 -o ${png}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc)
    message(FATAL_ERROR "preview: sox failed on ${f}: ${err}")
  endif()
  list(APPEND pngs ${png})
endforeach()
find_program(MONTAGE montage)
if(MONTAGE)
  execute_process(COMMAND ${MONTAGE} ${pngs} -tile 3x -geometry +4+4 -background "#303034"
    ${OUT_DIR}/../sounds.png RESULT_VARIABLE rc)
endif()
list(LENGTH pngs count)
message(STATUS "preview: ${count} spectrograms in ${OUT_DIR}")
