# nested 1000 x 1000: x = i * j + 1, count x > 100
proc main {} {
  set n 0
  for {set i 1} {$i <= 1000} {incr i} {
    for {set j 1} {$j <= 1000} {incr j} {
      set x [expr {$i * $j + 1}]
      if {$x > 100} {incr n}
    }
  }
  puts $n
}
