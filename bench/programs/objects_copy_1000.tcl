# copy a button onto its card 1000 times, then count the buttons
proc main {} {
  set controls [list [dict create id 1003 name ""] [dict create id 1004 name "model"]]
  set model [lindex $controls 1]
  for {set i 1} {$i <= 1000} {incr i} {
    set copy $model
    dict set copy id [expr {1004 + $i}]
    lappend controls $copy
  }
  puts [llength $controls]
}
