# Generates a tiny shop into DIR and runs the benchmark over it; any failure fails the test.
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND "${GENDATA}" "${DIR}" 0.002 5 RESULT_VARIABLE generated)
if(NOT generated EQUAL 0)
  message(FATAL_ERROR "selvano_gendata failed: ${generated}")
endif()
execute_process(COMMAND "${BENCH}" "${DIR}" RESULT_VARIABLE measured OUTPUT_VARIABLE output)
message("${output}")
if(NOT measured EQUAL 0)
  message(FATAL_ERROR "selvano_bench failed: ${measured}")
endif()
if(NOT output MATCHES "loadAllData \\(100 jobs, 400 sale lines, median of 5\\) +[0-9.]+ +SQLite C-API")
  message(FATAL_ERROR "the benchmark did not load the generated jobs")
endif()
# Every page of the rail, each with what it lists.
string(REGEX MATCHALL "\n[^\n]+ page shown \\([^)\n]+\\)" pages "${output}")
list(LENGTH pages shown)
if(NOT shown EQUAL 11)
  message(FATAL_ERROR "the benchmark showed ${shown} pages, not the eleven of the rail")
endif()
foreach(measure
    "search query \"[^\"]+\" \\([1-9][0-9]* hits, median of 5\\)"
    "of it: the index's query"
    "one keystroke in the service search"
    "service job saved, main window, no logo \\(median of 199\\) +[0-9.]+ +<= 50 ms"
    "service job saved, main window, 4000 × 3000 JPEG logo \\(median of 199\\) +[0-9.]+ +<= 50 ms"
    "first save of the day's date +[0-9.]+ +<= 50 ms"
    "memory after 200 service jobs saved, no logo \\(MB\\) +[0-9.]+ +<= 300 MB"
    "memory after 200 service jobs saved, 4000 × 3000 JPEG logo \\(MB\\) +[0-9.]+ +<= 300 MB"
    "memory growth per save past the first \\(kB\\) +-?[0-9.]+ +<= 10 kB"
    "one keystroke in the sales search \\([0-9]+ shown\\)"
    "one scan into the cart"
    "checkout of 10 lines \\(median of [0-9]+\\) +[0-9.]+ +C-API"
    "checkout from the sales page"
    "sales history: \"Satışlar\" opened after a sale"
    "sales history: \"Çok Satılan Ürünler\" opened after a sale"
    "sales history: \"Az Satılan Ürünler\" opened after a sale"
    "sales history: a sale deleted, \"Satışlar\" open"
    "sales history: a page turned in \"Satışlar\""
    "one keystroke in the stock search"
    "a day chosen in the appointment calendar \\([1-9][0-9]* listed\\)"
    "report figures, Yıllık"
    "report page, \"Yıllık\" chosen"
    "report bucket chosen, the run's first \\(\"Yıllık\", [1-9][0-9,]* records\\)"
    "campaign category chosen"
    "one keystroke in the campaign search"
    "campaign of [0-9,]+: \"Kampanyayı Gönder\" up to its question"
    "sales receipt PDF"
    "barcode label PDF"
    "quote PDF"
    "createBackup"
    "peak RSS after load, every page visited"
    "start-up: loading view painted"
    "start-up: lists loaded")
  if(NOT output MATCHES "${measure}")
    message(FATAL_ERROR "the benchmark's table has no line for: ${measure}")
  endif()
endforeach()
file(REMOVE_RECURSE "${DIR}")
