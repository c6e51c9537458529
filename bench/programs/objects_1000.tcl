# create 1000 buttons, rename them, move every tenth to the back, delete them
proc main {} {
  set objects [dict create 1003 [dict create name ""]]
  set layers [list 1003]
  set ids {}
  for {set i 1} {$i <= 1000} {incr i} {
    set id [expr {1003 + $i}]
    dict set objects $id [dict create name ""]
    lappend layers $id
    lappend ids $id
  }
  set i 1
  foreach id $ids {
    dict set objects $id name "n$i"
    incr i
  }
  for {set i 0} {$i < 1000} {incr i 10} {
    set id [lindex $ids $i]
    set at [lsearch -exact $layers $id]
    set layers [linsert [lreplace $layers $at $at] 0 $id]
  }
  set second [dict get [dict get $objects [lindex $layers 1]] name]
  foreach id $ids {
    dict unset objects $id
    set at [lsearch -exact $layers $id]
    set layers [lreplace $layers $at $at]
  }
  puts "$second [dict size $objects]"
}
