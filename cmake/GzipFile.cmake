# cmake -DINPUT=FILE -DOUTPUT=FILE -P GzipFile.cmake: OUTPUT is INPUT compressed the way Debian
# wants manual pages and changelogs: gzip at its best, without the name or time of the input in
# the header, so that the same input always gives the same bytes.
execute_process(COMMAND gzip -9 -n -c INPUT_FILE "${INPUT}" OUTPUT_FILE "${OUTPUT}.part" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "gzip could not compress ${INPUT}: ${result}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
