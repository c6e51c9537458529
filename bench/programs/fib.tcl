# fib(27) as a recursive function handler
proc fib {n} {
  if {$n < 2} {return $n}
  return [expr {[fib [expr {$n - 1}]] + [fib [expr {$n - 2}]]}]
}
proc main {} {
  puts [fib 27]
}
